; A list of three items, a 1,500-byte buffer and an 8 x 8 surface cleared to
; opaque red, their ids printed for the debugger test.
; global.l = ds_list_create(); ds_list_add(global.l, 10, 20, 30)
call.i ds_list_create, 0
pop.v.v global.l
push.i 30
conv.i.v
push.i 20
conv.i.v
push.i 10
conv.i.v
push.v global.l
call.i ds_list_add, 4
popz.v
; global.b = buffer_create(1500, buffer_fixed, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 1500
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
; global.s = surface_create(8, 8); surface_set_target(global.s);
; draw_clear_alpha(c_red, 1); surface_reset_target()
push.i 8
conv.i.v
push.i 8
conv.i.v
call.i surface_create, 2
pop.v.v global.s
push.v global.s
call.i surface_set_target, 1
popz.v
push.i 1
conv.i.v
push.i 255
conv.i.v
call.i draw_clear_alpha, 2
popz.v
call.i surface_reset_target, 0
popz.v
; show_debug_message("ids " + string(l) + " " + string(b) + " " + string(s))
push.s "ids "
conv.s.v
push.v global.l
call.i string, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v global.b
call.i string, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v global.s
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
