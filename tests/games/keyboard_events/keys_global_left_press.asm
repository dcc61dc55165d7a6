; show_debug_message("global left press, mouse_button " + string(mouse_button))
push.s "global left press, mouse_button "
conv.s.v
push.v builtin.mouse_button
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
