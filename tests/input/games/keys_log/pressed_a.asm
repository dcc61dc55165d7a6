; show_debug_message("pressed A")
push.s "pressed A"
conv.s.v
call.i show_debug_message, 1
popz.v
