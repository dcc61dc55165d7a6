; Where the crate is at the player's report frames, rounded to a pixel,
; after the physics step wrote it back.
;   if (global.frames <= 180 && global.frames mod 30 == 0)
;       show_debug_message("demo: crate " + string(n) + " at " + string(round(x)) + "," + string(round(y))
;           + " angle " + string(round(image_angle)))
push.v global.frames
push.i 180
set.i.v le
bf done
push.v global.frames
push.i 30
mod.i.v
push.i 0
set.i.v eq
bf done
push.s "demo: crate "
conv.s.v
push.v self.n
call.i string, 1
add.v.v
push.s " at "
conv.s.v
add.v.v
push.v self.x
call.i round, 1
call.i string, 1
add.v.v
push.s ","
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
