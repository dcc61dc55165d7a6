; show_debug_message("global left release, mouse_lastbutton " + string(mouse_lastbutton))
push.s "global left release, mouse_lastbutton "
conv.s.v
push.v builtin.mouse_lastbutton
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
