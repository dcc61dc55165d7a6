; event_perform takes two arguments: a call with one would read past it.
; The code is refused before it runs, so nothing of it is seen.
push.s "not reached"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
call.i event_perform, 1
popz.v
call.i game_end, 0
popz.v
