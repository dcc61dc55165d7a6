; show_debug_message("asking"); show_question waits in a message box, shown
; in a process of its own, until Ctrl+C ends it and the program (exit code
; 128 + 2), leaving no box behind.
push.s "asking"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "carry on?"
conv.s.v
call.i show_question, 1
call.i show_debug_message, 1
popz.v
