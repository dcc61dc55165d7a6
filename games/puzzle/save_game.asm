; The puzzle to "save.json" in the save area: a struct made into JSON text,
; written into a buffer as a string (with its terminating zero) and saved.
;   var moves = []
call.i @@NewZSLArray@@, 0
pop.v.v local.moves
;   for (var i = 0; i < ds_list_size(global.history); i += 1) {
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.v global.history
call.i ds_list_size, 1
set.v.v lt
bf done3
;       moves[i] = ds_list_find_value(global.history, i)
push.v local.i
push.v global.history
call.i ds_list_find_value, 2
push.v local.i
conv.v.i
pop.v.v local.moves[]
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done3:
;   var state = new SaveState(global.player, global.start, global.board, moves, global.moves, argument0, global.play_time)
push.v global.play_time
push.v builtin.argument0
push.v global.moves
push.v local.moves
push.v global.board
push.v global.start
push.v global.player
push.i.w 100009  ; SaveState
conv.i.v
call.i @@NewZSLObject@@, 8
pop.v.v local.state
;   var text = json_stringify(state)
push.v local.state
call.i json_stringify, 1
pop.v.v local.text
;   var b = buffer_create(256, buffer_grow, 1)
push.i 1
conv.i.v
push.i 1         ; buffer_grow
conv.i.v
push.i 256
conv.i.v
call.i buffer_create, 3
pop.v.v local.b
;   buffer_write(b, buffer_string, text)
push.v local.text
push.i 11        ; buffer_string
conv.i.v
push.v local.b
call.i buffer_write, 3
popz.v
;   buffer_save(b, "save.json")
push.s "save.json"
conv.s.v
push.v local.b
call.i buffer_save, 2
popz.v
;   report("saved " + string(buffer_tell(b)) + " bytes: " + board_text() + ", moves " + string(global.moves))
push.s "saved "
conv.s.v
push.v local.b
call.i buffer_tell, 1
call.i string, 1
add.v.v
push.s " bytes: "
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
call.i report, 1
popz.v
;   buffer_delete(b)
push.v local.b
call.i buffer_delete, 1
popz.v
