; show_debug_message("released space")
push.s "released space"
conv.s.v
call.i show_debug_message, 1
popz.v
