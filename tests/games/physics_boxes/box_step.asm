; Every 30 frames: where the box is, rounded to a pixel, after the last
; physics step wrote it back.
;   if (global.frames mod 30 == 0) show_debug_message("box " + string(n) + " frame " + string(global.frames)
;       + " x " + string(round(x)) + " y " + string(round(y)) + " angle " + string(round(image_angle)))
push.v global.frames
push.i 30
mod.i.v
push.i 0
set.i.v eq
bf done
push.s "box "
conv.s.v
push.v self.n
call.i string, 1
add.v.v
push.s " frame "
conv.s.v
add.v.v
push.v global.frames
call.i string, 1
add.v.v
push.s " x "
conv.s.v
add.v.v
push.v self.x
call.i round, 1
call.i string, 1
add.v.v
push.s " y "
conv.s.v
add.v.v
push.v self.y
call.i round, 1
call.i string, 1
add.v.v
push.s " angle "
conv.s.v
add.v.v
push.v self.image_angle
call.i round, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
