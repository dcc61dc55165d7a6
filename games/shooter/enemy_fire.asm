; Alarm 0: a shot at the ship, a new struct appended to global.shots, and
; the next one in 45 frames.
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       exit
exit.i
else1:
;   global.last_shot = new Shot(x, y, direction + random_range(-10, 10), 2.5)
push.d 2.5
conv.d.v
push.v self.direction
push.i 10
conv.i.v
push.i -10
conv.i.v
call.i random_range, 2
add.v.v
push.v self.y
push.v self.x
push.i 100000          ; Shot
conv.i.v
call.i @@NewZSLObject@@, 5
pop.v.v global.last_shot
;   array_push(global.shots, global.last_shot)
push.v global.last_shot
push.v global.shots
call.i array_push, 2
popz.v
;   global.shots_fired += 1
push.v global.shots_fired
push.i 1
add.i.v
pop.v.v global.shots_fired
;   alarm[0] = 45
push.i 45
conv.i.v
push.i 0
pop.v.v self.alarm[]
