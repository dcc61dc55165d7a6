; The end of the game, with the board as the player leaves it.
;   report("the end: " + board_text() + ", moves " + string(global.moves))
push.s "the end: "
conv.s.v
call.i board_text, 0
add.v.v
push.s ", moves "
conv.s.v
add.v.v
push.v global.moves
call.i string, 1
add.v.v
call.i report, 1
popz.v
;   game_end()
call.i game_end, 0
popz.v
