; The player's result into the table at its place (fewer moves first; a tie
; goes after the older entry), the table cut to five, and "scores.json"
; written: the map as JSON text into a buffer, without a terminating zero.
;   var entry = ds_map_create()
call.i ds_map_create, 0
pop.v.v local.entry
;   ds_map_add(entry, "name", argument0)
push.v builtin.argument0
push.s "name"
conv.s.v
push.v local.entry
call.i ds_map_add, 3
popz.v
;   ds_map_add(entry, "moves", argument1)
push.v builtin.argument1
push.s "moves"
conv.s.v
push.v local.entry
call.i ds_map_add, 3
popz.v
;   var at = 0
push.i 0
pop.v.i local.at
;   while (at < ds_list_size(global.scores) && ds_map_find_value(ds_list_find_value(global.scores, at), "moves") <= argument1) {
loop1:
push.v local.at
push.v global.scores
call.i ds_list_size, 1
set.v.v lt
bf done2
push.s "moves"
conv.s.v
push.v local.at
push.v global.scores
call.i ds_list_find_value, 2
call.i ds_map_find_value, 2
push.v builtin.argument1
set.v.v le
bf done2
;       at += 1
push.v local.at
push.i 1
add.i.v
pop.v.v local.at
b loop1
done2:
;   ds_list_insert(global.scores, at, entry)
push.v local.entry
push.v local.at
push.v global.scores
call.i ds_list_insert, 3
popz.v
;   ds_list_mark_as_map(global.scores, at)
push.v local.at
push.v global.scores
call.i ds_list_mark_as_map, 2
popz.v
;   while (ds_list_size(global.scores) > 5) {
loop3:
push.v global.scores
call.i ds_list_size, 1
push.i 5
set.i.v gt
bf done4
;       ds_map_destroy(ds_list_find_value(global.scores, 5))
push.i 5
conv.i.v
push.v global.scores
call.i ds_list_find_value, 2
call.i ds_map_destroy, 1
popz.v
;       ds_list_delete(global.scores, 5)
push.i 5
conv.i.v
push.v global.scores
call.i ds_list_delete, 2
popz.v
b loop3
done4:
;   var text = json_encode(global.scores_map)
push.v global.scores_map
call.i json_encode, 1
pop.v.v local.text
;   var b = buffer_create(string_byte_length(text), buffer_fixed, 1)
push.i 1
conv.i.v
push.i 0         ; buffer_fixed
conv.i.v
push.v local.text
call.i string_byte_length, 1
call.i buffer_create, 3
pop.v.v local.b
;   buffer_write(b, buffer_text, text)
push.v local.text
push.i 13        ; buffer_text
conv.i.v
push.v local.b
call.i buffer_write, 3
popz.v
;   buffer_save(b, "scores.json")
push.s "scores.json"
conv.s.v
push.v local.b
call.i buffer_save, 2
popz.v
;   buffer_delete(b)
push.v local.b
call.i buffer_delete, 1
popz.v
;   report("high scores " + scores_text() + " (place " + string(at + 1) + ")")
push.s "high scores "
conv.s.v
call.i scores_text, 0
add.v.v
push.s " (place "
conv.s.v
add.v.v
push.v local.at
push.i 1
add.i.v
call.i string, 1
add.v.v
push.s ")"
conv.s.v
add.v.v
call.i report, 1
popz.v
