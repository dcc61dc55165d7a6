; The game runs on after its start-up could not write the application-id
; file beside the program (a read-only install folder, see check).
push.s "the game runs"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i steam_initialised, 0
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
