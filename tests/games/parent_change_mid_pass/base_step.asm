; show_debug_message("base step for " + object_get_name(object_index))
push.s "base step for "
conv.s.v
push.v builtin.object_index
call.i object_get_name, 1
add.v.v
call.i show_debug_message, 1
popz.v
