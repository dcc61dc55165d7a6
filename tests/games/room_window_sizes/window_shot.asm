; window_shot(name, width, height): the window and application-surface sizes
; and where the picture lies in the window, then the whole window as name.png
; (what it showed last frame).
push.v builtin.argument0
push.s " window "
conv.s.v
add.v.v
call.i window_get_width, 0
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
call.i window_get_height, 0
call.i string, 1
add.v.v
push.s " surface "
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_height, 1
call.i string, 1
add.v.v
push.s " picture at "
conv.s.v
add.v.v
call.i application_get_position, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v builtin.argument2
push.v builtin.argument1
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v builtin.argument0
push.s ".png"
conv.s.v
add.v.v
call.i screen_save_part, 5
popz.v
push.i 0
conv.i.v
ret.v
