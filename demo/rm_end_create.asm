; show_debug_message("rm_end: creation code, ticks " + string(global.ticks))
push.s "rm_end: creation code, ticks "
conv.s.v
push.v global.ticks
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
