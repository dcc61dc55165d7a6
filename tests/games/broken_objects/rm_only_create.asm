; Never runs: the damaged object table stops the load.
push.s "the room started"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
