; Never reached: the extension's initialisation function is missing, which
; raises when the game starts.
push.s "the first room was entered"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
