; The puzzle back from "save.json": 1 when it is on the board again, 2 when
; the saved puzzle was solved (it stays saved as it is), 0 when there is
; none (or it does not read as a saved puzzle).
;   if (!file_exists("save.json"))
push.s "save.json"
conv.s.v
call.i file_exists, 1
conv.v.b
not.b
bf else1
;       return 0
push.i 0
conv.i.v
ret.v
else1:
;   var b = buffer_load("save.json")
push.s "save.json"
conv.s.v
call.i buffer_load, 1
pop.v.v local.b
;   if (b < 0)
push.v local.b
push.i 0
set.i.v lt
bf else2
;       return 0
push.i 0
conv.i.v
ret.v
else2:
;   var text = buffer_read(b, buffer_string)
push.i 11        ; buffer_string
conv.i.v
push.v local.b
call.i buffer_read, 2
pop.v.v local.text
;   buffer_delete(b)
push.v local.b
call.i buffer_delete, 1
popz.v
;   var state = json_parse(text)
push.v local.text
call.i json_parse, 1
pop.v.v local.state
;   if (!is_struct(state))
push.v local.state
call.i is_struct, 1
conv.v.b
not.b
bf else3
;       return 0
push.i 0
conv.i.v
ret.v
else3:
;   if (state.version != 1)
push.v local.state
push.v stacktop.version
push.i 1
set.i.v ne
bf else4
;       return 0
push.i 0
conv.i.v
ret.v
else4:
;   if (state.solved) {
push.v local.state
push.v stacktop.solved
conv.v.b
bf else5
;       report("the saved puzzle of " + state.player + " is solved, in " + string(state.moves) + " moves")
push.s "the saved puzzle of "
conv.s.v
push.v local.state
push.v stacktop.player
add.v.v
push.s " is solved, in "
conv.s.v
add.v.v
push.v local.state
push.v stacktop.moves
call.i string, 1
add.v.v
push.s " moves"
conv.s.v
add.v.v
call.i report, 1
popz.v
;       return 2
push.i 2
conv.i.v
ret.v
else5:
;   global.player = state.player
push.v local.state
push.v stacktop.player
pop.v.v global.player
;   global.start = board_copy(state.start)
push.v local.state
push.v stacktop.start
call.i board_copy, 1
pop.v.v global.start
;   global.board = board_copy(state.board)
push.v local.state
push.v stacktop.board
call.i board_copy, 1
pop.v.v global.board
;   global.moves = state.moves
push.v local.state
push.v stacktop.moves
pop.v.v global.moves
;   global.play_time = state.time
push.v local.state
push.v stacktop.time
pop.v.v global.play_time
;   var moves = state.history
push.v local.state
push.v stacktop.history
pop.v.v local.moves
;   ds_list_clear(global.history)
push.v global.history
call.i ds_list_clear, 1
popz.v
;   for (var i = 0; i < array_length(moves); i += 1) {
push.i 0
pop.v.i local.i
loop6:
push.v local.i
push.v local.moves
call.i array_length, 1
set.v.v lt
bf done8
;       ds_list_add(global.history, moves[i])
push.v local.i
conv.v.i
push.v local.moves[]
push.v global.history
call.i ds_list_add, 2
popz.v
next7:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop6
done8:
;   place_tiles()
call.i place_tiles, 0
popz.v
;   global.state = "play"
push.s "play"
conv.s.v
pop.v.v global.state
;   report("loaded " + global.player + "'s puzzle: " + board_text() + ", moves " + string(global.moves) + ", last slide " + ds_list_find_value(global.history, ds_list_size(global.history) - 1))
push.s "loaded "
conv.s.v
push.v global.player
add.v.v
push.s "'s puzzle: "
conv.s.v
add.v.v
call.i board_text, 0
add.v.v
push.s ", moves "
conv.s.v
add.v.v
push.v global.moves
call.i string, 1
add.v.v
push.s ", last slide "
conv.s.v
add.v.v
push.v global.history
call.i ds_list_size, 1
push.i 1
sub.i.v
push.v global.history
call.i ds_list_find_value, 2
add.v.v
call.i report, 1
popz.v
;   return 1
push.i 1
conv.i.v
ret.v
