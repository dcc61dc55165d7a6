; The social event the extension posted, with its map as async_load (the
; game's first map, 0).
push.s "social event, async_load:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v builtin.async_load
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
