; ev_web_steam: each answer's type. The item creation's: whether it carries
; its request's id, and the new item's id. The query's: whether it carries
; the request's id, the result count, the list of detail maps and the first
; item's title; then the game ends.
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.s "ugc_create_item"
set.s.v eq
bf query_answer
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.create
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "published_file_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
b done
query_answer:
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.query
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "num_results"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "results_list"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.list
push.v global.list
call.i ds_list_size, 1
call.i show_debug_message, 1
popz.v
push.s "title"
conv.s.v
push.i 0
conv.i.v
push.v global.list
call.i ds_list_find_value, 2
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
done:
