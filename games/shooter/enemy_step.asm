; Toward the ship, and now and then a shot at it: a new struct appended to
; global.shots.
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       speed = 0
push.i 0
pop.v.i self.speed
;       exit
exit.i
else1:
;   var ship = global.ship
push.v global.ship
pop.v.v local.ship
;   direction = point_direction(x, y, ship.x, ship.y)
push.v local.ship
push.v stacktop.y
push.v local.ship
push.v stacktop.x
push.v self.y
push.v self.x
call.i point_direction, 4
pop.v.v self.direction
;   speed = 1.2
push.d 1.2
pop.v.d self.speed
;   reload -= 1
push.v self.reload
push.i 1
sub.i.v
pop.v.v self.reload
;   if (reload <= 0)
push.v self.reload
push.i 0
set.i.v le
bf else2
;       reload = 45
push.i 45
pop.v.i self.reload
;       array_push(global.shots, new Shot(x, y, direction + random_range(-10, 10), 2.5))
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
push.v global.shots
call.i array_push, 2
popz.v
;       global.shots_fired += 1
push.v global.shots_fired
push.i 1
add.i.v
pop.v.v global.shots_fired
else2:
