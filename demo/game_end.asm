; show_debug_message("demo: game end")
push.s "demo: game end"
conv.s.v
call.i show_debug_message, 1
popz.v
