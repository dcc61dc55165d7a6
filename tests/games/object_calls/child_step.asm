; show_debug_message("step")
push.s "step"
conv.s.v
call.i show_debug_message, 1
popz.v
