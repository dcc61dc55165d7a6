; c = camera_create_view(10, 20, 320, 240); show_debug_message(string(camera_get_view_x(c)))
push.i 240
conv.i.v
push.i 320
conv.i.v
push.i 20
conv.i.v
push.i 10
conv.i.v
call.i camera_create_view, 4
pop.v.v global.c
push.v global.c
call.i camera_get_view_x, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; camera_set_view_angle(c, 90); camera_apply(c); show_debug_message(string(camera_get_active() == c))
push.i 90
conv.i.v
push.v global.c
call.i camera_set_view_angle, 2
popz.v
push.v global.c
call.i camera_apply, 1
popz.v
call.i camera_get_active, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; camera_destroy(c); show_debug_message(string(camera_get_active()))
push.v global.c
call.i camera_destroy, 1
popz.v
call.i camera_get_active, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; camera_create(1) is refused with its own text, which ends the game
push.i 1
conv.i.v
call.i camera_create, 1
popz.v
