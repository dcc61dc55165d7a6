; show_debug_message("room creation code"); game_end()
push.s "room creation code"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
