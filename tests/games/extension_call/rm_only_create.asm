; Calls the extension's functions by name (ids 3 and 4 + 500000), then ends
; the game, which runs the finalisation function.
push.i 4
conv.i.v
push.i 3
conv.i.v
call.i ext_add, 2
call.i show_debug_message, 1
popz.v
push.s "right"
conv.s.v
push.s "left"
conv.s.v
call.i ext_join, 2
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
