; show_debug_message("released A, typed " + keyboard_string); game_end()
push.s "released A, typed "
conv.s.v
push.v builtin.keyboard_string
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
