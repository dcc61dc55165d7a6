; show_debug_message("pressed A, keyboard_key " + string(keyboard_key))
push.s "pressed A, keyboard_key "
conv.s.v
push.v builtin.keyboard_key
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
