; Each answer: its map's entries; the second ends the game.
push.s "dialog"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "result"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "username"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "password"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.v global.answers
push.i 1
add.i.v
pop.v.v global.answers
push.v global.answers
push.i 2
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
