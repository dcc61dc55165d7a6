; The second room's creation code: the persistent systems came along, the others went.
push.v global.ps
call.i part_system_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps2
call.i part_system_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps
call.i part_system_get_layer, 1
call.i layer_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps
call.i part_system_get_layer, 1
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps4
call.i part_system_get_layer, 1
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
