push.s "moment 6 at frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
