; The game's lists and maps go with it (the high-score table's map owns
; its list and the entries' maps).
;   ds_list_destroy(global.history)
push.v global.history
call.i ds_list_destroy, 1
popz.v
;   ds_map_destroy(global.scores_map)
push.v global.scores_map
call.i ds_map_destroy, 1
popz.v
;   report("lists and maps freed")
push.s "lists and maps freed"
conv.s.v
call.i report, 1
popz.v
