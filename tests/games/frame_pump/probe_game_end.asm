; show_debug_message("game end event")
push.s "game end event"
conv.s.v
call.i show_debug_message, 1
popz.v
