; show_debug_message("rm_start: creation code")
push.s "rm_start: creation code"
conv.s.v
call.i show_debug_message, 1
popz.v
