; report(event): what draw_getpixel and draw_getpixel_ext read at room points
; (8, 8) and (40, 8), beside the application surface's own pixel (8, 8).
push.v builtin.room
call.i room_get_name, 1
push.s " "
conv.s.v
add.v.v
push.v builtin.argument0
add.v.v
push.s ": getpixel(8, 8) "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 8
conv.i.v
call.i draw_getpixel, 2
call.i string, 1
add.v.v
push.s " getpixel(40, 8) "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 40
conv.i.v
call.i draw_getpixel, 2
call.i string, 1
add.v.v
push.s " getpixel_ext(40, 8) "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 40
conv.i.v
call.i draw_getpixel_ext, 2
call.i string, 1
add.v.v
push.s " application surface (8, 8) "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 8
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel_ext, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
ret.v
