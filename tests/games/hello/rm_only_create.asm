; The room's creation code: says so, then ends the game.
push.s "hello from the room's creation code"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
