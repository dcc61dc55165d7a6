; function Shot(x, y, direction, speed) constructor: an enemy's shot, a
; struct that moves itself (step, false once spent) and tells whether it
; hits a place (hits); the constructor counts the shots it has made.
break -6
bt statics1
;   static made = 0
push.i 0
pop.v.i static.made
break -7
statics1:
;   made += 1
push.v static.made
push.i 1
add.i.v
pop.v.v static.made
;   number = made
push.v static.made
pop.v.v self.number
;   px = argument0
push.v builtin.argument0
pop.v.v self.px
;   py = argument1
push.v builtin.argument1
pop.v.v self.py
;   vx = lengthdir_x(argument3, argument2)
push.v builtin.argument2
push.v builtin.argument3
call.i lengthdir_x, 2
pop.v.v self.vx
;   vy = lengthdir_y(argument3, argument2)
push.v builtin.argument2
push.v builtin.argument3
call.i lengthdir_y, 2
pop.v.v self.vy
;   life = 150
push.i 150
pop.v.i self.life
;   step = method(self, shot_step)
push.i 100001          ; shot_step
conv.i.v
call.i @@This@@, 0
call.i method, 2
pop.v.v self.step
;   hits = method(self, shot_hits)
push.i 100002          ; shot_hits
conv.i.v
call.i @@This@@, 0
call.i method, 2
pop.v.v self.hits
