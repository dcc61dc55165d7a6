; After the motion pass has moved the platforms along their paths: the
; player rides along with the one it stands on, and the camera follows the
; player inside the level. Every second (and every frame in the trace
; variant) a report line, with the footsteps so far and the sparkles still
; playing (each ends itself at its animation's end).
;   if (riding != noone) { x += riding.x - riding.xprevious; y = riding.y }
push.v self.riding
push.i -4
set.i.v ne
bf camera
push.v self.x
push.v self.riding
push.v stacktop.x
push.v self.riding
push.v stacktop.xprevious
sub.v.v
add.v.v
pop.v.v self.x
push.v self.riding
push.v stacktop.y
pop.v.v self.y
;   var cx = clamp(round(x) - 240, 0, room_width - 480), cy = clamp(round(y) - 170, 0, room_height - 270)
;   camera_set_view_pos(view_camera[0], cx, cy)
camera:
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
pop.v.v local.cx
push.v builtin.room_height
push.i 270
sub.i.v
push.i 0
conv.i.v
push.v self.y
call.i round, 1
push.i 170
sub.i.v
call.i clamp, 3
pop.v.v local.cy
push.v local.cy
push.v local.cx
push.i 0
push.v builtin.view_camera[]
call.i camera_set_view_pos, 3
popz.v
;   var f = play_frame()
;   if (f mod 60 == 0 || setting("trace"))
;       show_debug_message("platformer: frame " + string(f) + " player " + xy(x, y) + " camera " + xy(cx, cy)
;           + " footsteps " + string(footsteps) + " sparkles " + string(instance_number(obj_sparkle)))
call.i play_frame, 0
pop.v.v local.f
push.s "trace"
conv.s.v
call.i setting, 1
conv.v.b
bt report
push.v local.f
push.i 60
mod.i.v
push.i 0
set.i.v eq
bf done
report:
push.s "platformer: frame "
conv.s.v
push.v local.f
call.i string, 1
add.v.v
push.s " player "
conv.s.v
add.v.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
push.s " camera "
conv.s.v
add.v.v
push.v local.cy
push.v local.cx
call.i xy, 2
add.v.v
push.s " footsteps "
conv.s.v
add.v.v
push.v self.footsteps
call.i string, 1
add.v.v
push.s " sparkles "
conv.s.v
add.v.v
push.i 3          ; obj_sparkle
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
