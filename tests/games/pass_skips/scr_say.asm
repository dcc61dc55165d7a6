; show_debug_message(argument0 + string(argument1))
push.v builtin.argument0
push.v builtin.argument1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
exit.i
