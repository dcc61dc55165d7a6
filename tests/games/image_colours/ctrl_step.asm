; Two frames after the web image came, saves the window and ends.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 600
set.i.v lt
bt waiting
push.s "the web image never arrived"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
waiting:
push.v global.webdone
conv.v.b
bf carry_on
push.v global.webdone
push.i 1
add.i.v
pop.v.v global.webdone
push.v global.webdone
push.i 4
set.i.v lt
bt carry_on
; what the window showed last frame
push.s "shown.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
