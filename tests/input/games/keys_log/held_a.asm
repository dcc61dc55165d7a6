; show_debug_message("held A")
push.s "held A"
conv.s.v
call.i show_debug_message, 1
popz.v
