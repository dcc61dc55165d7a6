; The high-score table from "scores.json" (an earlier run leaves it): a
; map whose "scores" is a list of maps {name, moves}, best first. Without
; the file the table starts empty.
;   global.scores_map = -1
push.i -1
pop.v.i global.scores_map
;   if (file_exists("scores.json")) {
push.s "scores.json"
conv.s.v
call.i file_exists, 1
conv.v.b
bf else1
;       var b = buffer_load("scores.json")
push.s "scores.json"
conv.s.v
call.i buffer_load, 1
pop.v.v local.b
;       var text = buffer_read(b, buffer_string)
push.i 11        ; buffer_string
conv.i.v
push.v local.b
call.i buffer_read, 2
pop.v.v local.text
;       buffer_delete(b)
push.v local.b
call.i buffer_delete, 1
popz.v
;       global.scores_map = json_decode(text)
push.v local.text
call.i json_decode, 1
pop.v.v global.scores_map
else1:
;   if (global.scores_map < 0) {
push.v global.scores_map
push.i 0
set.i.v lt
bf else2
;       global.scores_map = ds_map_create()
call.i ds_map_create, 0
pop.v.v global.scores_map
;       ds_map_add_list(global.scores_map, "scores", ds_list_create())
call.i ds_list_create, 0
push.s "scores"
conv.s.v
push.v global.scores_map
call.i ds_map_add_list, 3
popz.v
else2:
;   global.scores = ds_map_find_value(global.scores_map, "scores")
push.s "scores"
conv.s.v
push.v global.scores_map
call.i ds_map_find_value, 2
pop.v.v global.scores
;   report("high scores " + scores_text())
push.s "high scores "
conv.s.v
call.i scores_text, 0
add.v.v
call.i report, 1
popz.v
