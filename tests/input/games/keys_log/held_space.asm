; show_debug_message("held space")
push.s "held space"
conv.s.v
call.i show_debug_message, 1
popz.v
