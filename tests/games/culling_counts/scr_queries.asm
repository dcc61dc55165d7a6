; The counting and iterating queries, each line led by the frame's prefix
; (argument0).
push.i 2
conv.i.v
call.i instance_number, 1
push.v builtin.argument0
push.s "number wall "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
call.i instance_number, 1
push.v builtin.argument0
push.s "number block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i -3
conv.i.v
call.i instance_number, 1
push.v builtin.argument0
push.s "number all "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 3
conv.i.v
call.i instance_number, 1
push.v builtin.argument0
push.s "number crate "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find block 0 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find block 1 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find block 2 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 0
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find all 0 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find all 1 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 2
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find all 2 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 3
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find all 3 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 4
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
push.v builtin.argument0
push.s "find all 4 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.v builtin.instance_count
push.v builtin.argument0
push.s "instance count "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 0
conv.i.v
call.i instance_id_get, 1
push.v builtin.argument0
push.s "instance id 0 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
call.i instance_id_get, 1
push.v builtin.argument0
push.s "instance id 1 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 2
conv.i.v
call.i instance_id_get, 1
push.v builtin.argument0
push.s "instance id 2 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 3
conv.i.v
call.i instance_id_get, 1
push.v builtin.argument0
push.s "instance id 3 "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.v 1.x
push.v builtin.argument0
push.s "block x "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
call.i instance_exists, 1
push.v builtin.argument0
push.s "exists block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 100004
conv.i.v
call.i instance_exists, 1
push.v builtin.argument0
push.s "exists far wall "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 0
pop.v.i global.n
push.i 2
pushenv done9
body8:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done9:
popenv body8
push.v global.n
push.v builtin.argument0
push.s "with wall "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 0
pop.v.i global.n
push.i 1
pushenv done11
body10:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done11:
popenv body10
push.v global.n
push.v builtin.argument0
push.s "with block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 0
pop.v.i global.n
push.i -3
pushenv done13
body12:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done13:
popenv body12
push.v global.n
push.v builtin.argument0
push.s "with all "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_nearest, 3
push.v builtin.argument0
push.s "nearest block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_furthest, 3
push.v builtin.argument0
push.s "furthest block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.i 0
conv.i.v
push.v global.l
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 2000
conv.i.v
push.i 2000
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i collision_rectangle_list, 9
push.v builtin.argument0
push.s "rectangle list block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.i 0
conv.i.v
push.v global.l
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i -3
conv.i.v
push.i 2000
conv.i.v
push.i 2000
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i collision_rectangle_list, 9
push.v builtin.argument0
push.s "rectangle list all "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.i 0
conv.i.v
push.v global.l
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 2000
conv.i.v
push.i 500
conv.i.v
push.i 500
conv.i.v
call.i collision_circle_list, 8
push.v builtin.argument0
push.s "circle list block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.i 0
conv.i.v
push.v global.l
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1015
conv.i.v
push.i 1015
conv.i.v
push.i 15
conv.i.v
push.i 0
conv.i.v
call.i collision_line_list, 9
push.v builtin.argument0
push.s "line list block "
conv.s.v
add.v.v
call.i zsl_Script_scr_say, 2
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
exit.i
