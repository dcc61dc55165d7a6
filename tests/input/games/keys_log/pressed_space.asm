; show_debug_message("pressed space")
push.s "pressed space"
conv.s.v
call.i show_debug_message, 1
popz.v
