; show_debug_message("failing"); real("not a number") raises: the error box
; shows in a process of its own until SIGTERM ends it and the program (exit
; code 128 + 15), leaving no box behind.
push.s "failing"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "not a number"
conv.s.v
call.i real, 1
popz.v
