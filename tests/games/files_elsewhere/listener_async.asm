; The audio group's file was found beside the data file; the game ends.
push.s "group loaded: "
conv.s.v
push.s "group_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
