; A wave: two enemies anywhere in the room (most of them away from the
; view, where the culling holds them still until the ship comes near) and
; one just outside the view, which flies in.
;   for (var i = 0; i < 2; i++)
push.i 0
pop.v.i local.i
for1:
push.v local.i
push.i 2
set.i.v lt
bf done3
;       instance_create_layer(random(room_width), random(room_height), "Instances", obj_enemy)
push.i 2          ; obj_enemy
conv.i.v
push.s "Instances"
conv.s.v
push.v builtin.room_height
call.i random, 1
push.v builtin.room_width
call.i random, 1
call.i instance_create_layer, 4
popz.v
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for1
done3:
;   var side = irandom(3)
push.i 3
conv.i.v
call.i irandom, 1
pop.v.v local.side
;   var ex = global.cam_x - 24
push.v global.cam_x
push.i 24
sub.i.v
pop.v.v local.ex
;   var ey = global.cam_y + random(270)
push.v global.cam_y
push.i 270
conv.i.v
call.i random, 1
add.v.v
pop.v.v local.ey
;   if (side == 1)
push.v local.side
push.i 1
set.i.v eq
bf else4
;       ex = global.cam_x + 504
push.v global.cam_x
push.i 504
add.i.v
pop.v.v local.ex
else4:
;   if (side == 2)
push.v local.side
push.i 2
set.i.v eq
bf else5
;       ex = global.cam_x + random(480)
push.v global.cam_x
push.i 480
conv.i.v
call.i random, 1
add.v.v
pop.v.v local.ex
;       ey = global.cam_y - 24
push.v global.cam_y
push.i 24
sub.i.v
pop.v.v local.ey
else5:
;   if (side == 3)
push.v local.side
push.i 3
set.i.v eq
bf else6
;       ex = global.cam_x + random(480)
push.v global.cam_x
push.i 480
conv.i.v
call.i random, 1
add.v.v
pop.v.v local.ex
;       ey = global.cam_y + 294
push.v global.cam_y
push.i 294
add.i.v
pop.v.v local.ey
else6:
;   instance_create_layer(ex, ey, "Instances", obj_enemy)
push.i 2          ; obj_enemy
conv.i.v
push.s "Instances"
conv.s.v
push.v local.ey
push.v local.ex
call.i instance_create_layer, 4
popz.v
;   global.spawned += 3
push.v global.spawned
push.i 3
add.i.v
pop.v.v global.spawned
