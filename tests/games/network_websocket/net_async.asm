; Every networking event: its "type", "size" and, for data, the payload as
; a string; the three packets' data events end the game.
push.s "network event, type:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.type
push.v global.type
call.i show_debug_message, 1
popz.v
push.s "id:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "socket:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "socket"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "size:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "size"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.v global.type
push.i 3
set.i.v eq
bf not_data
push.s "payload:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 11
conv.i.v
push.s "buffer"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
push.v global.events
push.i 1
add.i.v
pop.v.v global.events
not_data:
