; A broadcast message: the type, the message and the element it came from.
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.s " "
conv.s.v
add.v.v
push.s "message"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
add.v.v
push.s " from element "
conv.s.v
add.v.v
push.s "element_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
