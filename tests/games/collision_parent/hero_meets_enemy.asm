; show_debug_message("hero meets " + object_get_name(other.object_index) + " frame " + string(global.frames))
push.s "hero meets "
conv.s.v
push.v other.object_index
call.i object_get_name, 1
add.v.v
push.s " frame "
conv.s.v
add.v.v
push.v global.frames
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
