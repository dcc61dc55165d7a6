; global.l = ds_list_create(); show_debug_message("list " + string(global.l));
; ds_list_add(global.l, 10); local.depth = 1;
; scr_inner(7); show_debug_message("cell " + string(global.l[| 0]));
; game_end()
call.i ds_list_create, 0
pop.v.v global.l
push.s "list "
conv.s.v
push.v global.l
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 10
conv.i.v
push.v global.l
call.i ds_list_add, 2
popz.v
push.i 1
pop.v.i local.depth
push.i 7
conv.i.v
call.i scr_inner, 1
popz.v
push.s "cell "
conv.s.v
push.i 0
conv.i.v
push.v global.l
call.i ds_list_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
