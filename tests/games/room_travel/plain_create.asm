; show_debug_message("plain create in room " + string(room))
push.s "plain create in room "
conv.s.v
push.v builtin.room
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
