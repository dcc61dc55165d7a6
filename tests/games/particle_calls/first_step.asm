; The first room's step: the depth change took effect after the create pass; then the second room.
push.v global.ps4
call.i part_system_get_layer, 1
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 300
conv.i.v
push.v global.ps4
call.i part_system_depth, 2
popz.v
push.v global.ps4
call.i part_system_clear, 1
popz.v
push.v global.ps4
call.i part_system_get_layer, 1
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i room_goto, 1
popz.v
