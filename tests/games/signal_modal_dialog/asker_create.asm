; show_debug_message("asking"); get_string waits in the drawn dialog window
; until Ctrl+C closes it as Cancel (the default text is no answer); the
; script then goes on and the game ends at the frame's pump, through its
; game end event.
push.s "asking"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "default"
conv.s.v
push.s "name?"
conv.s.v
call.i get_string, 2
pop.v.v global.answer
push.s "answer: ["
conv.s.v
push.v global.answer
add.v.v
push.s "]"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
