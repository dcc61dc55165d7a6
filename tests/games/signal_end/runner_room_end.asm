; show_debug_message("room end event")
push.s "room end event"
conv.s.v
call.i show_debug_message, 1
popz.v
