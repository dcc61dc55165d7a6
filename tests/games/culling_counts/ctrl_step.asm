; The culling pattern: every frame the controller deactivates everything
; but itself and reactivates a region; each query right after must see every
; live instance once. Frame 1 keeps the near walls and crate (deactivated and
; reactivated without leaving the lists), frame 2 swaps to the far wall and
; crate (reactivated while still held in the deactivated list), frame 3 only
; looks: the far crate, brought back while its object was not yet kept in the
; instance tree, must be found there.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 1
set.i.v eq
bf not23
push.i 1
conv.i.v
call.i instance_deactivate_all, 1
popz.v
push.i 1
conv.i.v
push.i 200
conv.i.v
push.i 200
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_activate_region, 5
popz.v
push.s "f1 number wall "
conv.s.v
push.i 2
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 number block "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 number all "
conv.s.v
push.i -3
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 number crate "
conv.s.v
push.i 3
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find block 0 "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find block 1 "
conv.s.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find block 2 "
conv.s.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find all 0 "
conv.s.v
push.i 0
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find all 1 "
conv.s.v
push.i 1
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find all 2 "
conv.s.v
push.i 2
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find all 3 "
conv.s.v
push.i 3
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 find all 4 "
conv.s.v
push.i 4
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 instance count "
conv.s.v
push.v builtin.instance_count
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 instance id 0 "
conv.s.v
push.i 0
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 instance id 1 "
conv.s.v
push.i 1
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 instance id 2 "
conv.s.v
push.i 2
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 instance id 3 "
conv.s.v
push.i 3
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 block x "
conv.s.v
push.v 1.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 exists block "
conv.s.v
push.i 1
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 exists far wall "
conv.s.v
push.i 100004
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i 2
pushenv done2
body1:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done2:
popenv body1
push.s "f1 with wall "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i 1
pushenv done4
body3:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done4:
popenv body3
push.s "f1 with block "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i -3
pushenv done6
body5:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done6:
popenv body5
push.s "f1 with all "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 nearest block "
conv.s.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_nearest, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 furthest block "
conv.s.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_furthest, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f1 rectangle list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f1 rectangle list all "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f1 circle list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f1 line list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
push.s "f1 point wall "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.i 15
conv.i.v
push.i 15
conv.i.v
call.i collision_point, 5
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 position wall "
conv.s.v
push.i 2
conv.i.v
push.i 15
conv.i.v
push.i 105
conv.i.v
call.i instance_position, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f1 position meeting block "
conv.s.v
push.i 1
conv.i.v
push.i 15
conv.i.v
push.i 105
conv.i.v
call.i position_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 100002
pushenv done8
body7:
push.s "f1 place meeting wall "
conv.s.v
push.i 2
conv.i.v
push.v self.y
push.v self.x
push.i 90
add.i.v
call.i place_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f1 place list block "
conv.s.v
push.i 0
conv.i.v
push.v global.l
push.i 1
conv.i.v
push.v self.y
push.v self.x
push.i 90
add.i.v
call.i instance_place_list, 5
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
done8:
popenv body7
not23:
push.v global.frames
push.i 2
set.i.v eq
bf not24
push.i 1
conv.i.v
call.i instance_deactivate_all, 1
popz.v
push.i 1
conv.i.v
push.i 300
conv.i.v
push.i 300
conv.i.v
push.i 900
conv.i.v
push.i 900
conv.i.v
call.i instance_activate_region, 5
popz.v
push.s "f2 number wall "
conv.s.v
push.i 2
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 number block "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 number all "
conv.s.v
push.i -3
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 number crate "
conv.s.v
push.i 3
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find block 0 "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find block 1 "
conv.s.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find block 2 "
conv.s.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find all 0 "
conv.s.v
push.i 0
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find all 1 "
conv.s.v
push.i 1
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find all 2 "
conv.s.v
push.i 2
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find all 3 "
conv.s.v
push.i 3
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 find all 4 "
conv.s.v
push.i 4
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 instance count "
conv.s.v
push.v builtin.instance_count
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 instance id 0 "
conv.s.v
push.i 0
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 instance id 1 "
conv.s.v
push.i 1
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 instance id 2 "
conv.s.v
push.i 2
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 instance id 3 "
conv.s.v
push.i 3
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 block x "
conv.s.v
push.v 1.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 exists block "
conv.s.v
push.i 1
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 exists far wall "
conv.s.v
push.i 100004
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i 2
pushenv done10
body9:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done10:
popenv body9
push.s "f2 with wall "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i 1
pushenv done12
body11:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done12:
popenv body11
push.s "f2 with block "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i -3
pushenv done14
body13:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done14:
popenv body13
push.s "f2 with all "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 nearest block "
conv.s.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_nearest, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 furthest block "
conv.s.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_furthest, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f2 rectangle list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f2 rectangle list all "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f2 circle list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f2 line list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
push.s "f2 point block "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1005
conv.i.v
push.i 1005
conv.i.v
call.i collision_point, 5
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 point crate "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 1105
conv.i.v
push.i 1005
conv.i.v
call.i collision_point, 5
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 position meeting crate "
conv.s.v
push.i 3
conv.i.v
push.i 1105
conv.i.v
push.i 1005
conv.i.v
call.i position_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 100004
pushenv done16
body15:
push.s "f2 place meeting crate "
conv.s.v
push.i 3
conv.i.v
push.v self.y
push.i 100
add.i.v
push.v self.x
call.i place_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 instance place crate "
conv.s.v
push.i 3
conv.i.v
push.v self.y
push.i 100
add.i.v
push.v self.x
call.i instance_place, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f2 place empty block "
conv.s.v
push.v self.y
push.v self.x
call.i place_empty, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done16:
popenv body15
not24:
push.v global.frames
push.i 3
set.i.v eq
bf not25
push.s "f3 number wall "
conv.s.v
push.i 2
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 number block "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 number all "
conv.s.v
push.i -3
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 number crate "
conv.s.v
push.i 3
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find block 0 "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find block 1 "
conv.s.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find block 2 "
conv.s.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find all 0 "
conv.s.v
push.i 0
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find all 1 "
conv.s.v
push.i 1
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find all 2 "
conv.s.v
push.i 2
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find all 3 "
conv.s.v
push.i 3
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 find all 4 "
conv.s.v
push.i 4
conv.i.v
push.i -3
conv.i.v
call.i instance_find, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 instance count "
conv.s.v
push.v builtin.instance_count
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 instance id 0 "
conv.s.v
push.i 0
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 instance id 1 "
conv.s.v
push.i 1
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 instance id 2 "
conv.s.v
push.i 2
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 instance id 3 "
conv.s.v
push.i 3
conv.i.v
call.i instance_id_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 block x "
conv.s.v
push.v 1.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 exists block "
conv.s.v
push.i 1
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 exists far wall "
conv.s.v
push.i 100004
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i 2
pushenv done18
body17:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done18:
popenv body17
push.s "f3 with wall "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i 1
pushenv done20
body19:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done20:
popenv body19
push.s "f3 with block "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i global.n
push.i -3
pushenv done22
body21:
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
done22:
popenv body21
push.s "f3 with all "
conv.s.v
push.v global.n
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 nearest block "
conv.s.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_nearest, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "f3 furthest block "
conv.s.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_furthest, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f3 rectangle list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f3 rectangle list all "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f3 circle list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.s "f3 line list block "
conv.s.v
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
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
push.s "f3 point crate "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 1105
conv.i.v
push.i 1005
conv.i.v
call.i collision_point, 5
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
not25:
