; show_debug_message("stepping")
push.s "stepping"
conv.s.v
call.i show_debug_message, 1
popz.v
; real("not a number"): raises in the step event, nobody catches it
push.s "not a number"
conv.s.v
call.i real, 1
popz.v
