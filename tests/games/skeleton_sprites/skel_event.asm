; The animation event: the event map's members and the frame it came in.
; show_debug_message("animation event " + string(...))
push.s "animation event "
conv.s.v
push.s "name"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
push.s " int "
conv.s.v
add.v.v
push.s "integer"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
push.s " string "
conv.s.v
add.v.v
push.s "string"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
add.v.v
push.s " track "
conv.s.v
add.v.v
push.s "track"
conv.s.v
push.v builtin.event_data
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
push.s " at frame "
conv.s.v
add.v.v
push.v global.frames
call.i string, 1
add.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
