; show_debug_message("finisher: ending the game"); game_end()
push.s "finisher: ending the game"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
