; The camera follows the ship inside the room and shakes after hits and
; bursts; the culling uses its place without the shake.
;   global.cam_x = clamp(round(x) - 240, 0, room_width - 480)
push.v builtin.room_width
push.i 480
sub.i.v
push.i 0
conv.i.v
push.v self.x
call.i round, 1
push.i 240
sub.i.v
call.i clamp, 3
pop.v.v global.cam_x
;   global.cam_y = clamp(round(y) - 135, 0, room_height - 270)
push.v builtin.room_height
push.i 270
sub.i.v
push.i 0
conv.i.v
push.v self.y
call.i round, 1
push.i 135
sub.i.v
call.i clamp, 3
pop.v.v global.cam_y
;   var ox = 0
push.i 0
pop.v.i local.ox
;   var oy = 0
push.i 0
pop.v.i local.oy
;   if (global.shake > 0)
push.v global.shake
push.i 0
set.i.v gt
bf else1
;       ox = round(random_range(-global.shake, global.shake))
push.v global.shake
push.v global.shake
neg.v
call.i random_range, 2
call.i round, 1
pop.v.v local.ox
;       oy = round(random_range(-global.shake, global.shake))
push.v global.shake
push.v global.shake
neg.v
call.i random_range, 2
call.i round, 1
pop.v.v local.oy
;       global.shake = global.shake * 0.85
push.v global.shake
push.d 0.85
mul.d.v
pop.v.v global.shake
;       if (global.shake < 0.5)
push.v global.shake
push.d 0.5
set.d.v lt
bf else2
;           global.shake = 0
push.i 0
pop.v.i global.shake
else2:
else1:
;   camera_set_view_pos(view_camera[0], global.cam_x + ox, global.cam_y + oy)
push.v global.cam_y
push.v local.oy
add.v.v
push.v global.cam_x
push.v local.ox
add.v.v
push.i 0
push.v builtin.view_camera[]
call.i camera_set_view_pos, 3
popz.v
