; event_perform takes two arguments: a call with one is not refused when the
; code is loaded. It runs, and the built-in's own count check raises its
; runtime error at the call (the code before it has run).
push.s "before the call"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
call.i event_perform, 1
popz.v
push.s "not reached"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
