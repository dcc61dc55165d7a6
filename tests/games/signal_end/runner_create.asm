; show_debug_message("running until stopped")
push.s "running until stopped"
conv.s.v
call.i show_debug_message, 1
popz.v
