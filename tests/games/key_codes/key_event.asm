; show_debug_message("frame " + string(global.frames) + " event " + string(event_type) + " key " + string(event_number))
push.s "frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " event "
conv.s.v
add.v.v
push.v builtin.event_type
call.i string, 1
add.v.v
push.s " key "
conv.s.v
add.v.v
push.v builtin.event_number
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
