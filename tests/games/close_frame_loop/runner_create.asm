; show_debug_message("running until closed"): the window's close button ends
; the game at the frame's pump, through its game end event
push.s "running until closed"
conv.s.v
call.i show_debug_message, 1
popz.v
