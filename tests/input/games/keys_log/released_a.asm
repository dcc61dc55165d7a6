; show_debug_message("released A")
push.s "released A"
conv.s.v
call.i show_debug_message, 1
popz.v
