; The room's creation code: one line once the debugger let the game start,
; then the game ends.
push.s "the game runs"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
