; The local tap: the instance under the finger, with event_data set.
push.s "tap on the button, tapcount "
conv.s.v
push.s "tapcount"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
push.s " rawposX "
conv.s.v
add.v.v
push.s "rawposX"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
