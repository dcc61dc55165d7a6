; The global tap: every instance of the object, wherever the finger is.
push.s "global tap at rawposX "
conv.s.v
push.s "rawposX"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
