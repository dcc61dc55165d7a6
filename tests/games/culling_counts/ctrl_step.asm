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
bf not5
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
push.s "f1 "
conv.s.v
call.i zsl_Script_scr_queries, 1
popz.v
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
push.s "f1 point wall "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 2
conv.i.v
push.i 15
conv.i.v
push.i 105
conv.i.v
call.i instance_position, 3
push.s "f1 position wall "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
push.i 15
conv.i.v
push.i 105
conv.i.v
call.i position_meeting, 3
push.s "f1 position meeting block "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 100002
pushenv done2
body1:
push.i 2
conv.i.v
push.v self.y
push.v self.x
push.i 90
add.i.v
call.i place_meeting, 3
push.s "f1 place meeting wall "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
call.i ds_list_create, 0
pop.v.v global.l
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
push.s "f1 place list block "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.v global.l
call.i ds_list_destroy, 1
popz.v
done2:
popenv body1
not5:
push.v global.frames
push.i 2
set.i.v eq
bf not6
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
push.s "f2 "
conv.s.v
call.i zsl_Script_scr_queries, 1
popz.v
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
push.s "f2 point block "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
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
push.s "f2 point crate "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 3
conv.i.v
push.i 1105
conv.i.v
push.i 1005
conv.i.v
call.i position_meeting, 3
push.s "f2 position meeting crate "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 100004
pushenv done4
body3:
push.i 3
conv.i.v
push.v self.y
push.i 100
add.i.v
push.v self.x
call.i place_meeting, 3
push.s "f2 place meeting crate "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 3
conv.i.v
push.v self.y
push.i 100
add.i.v
push.v self.x
call.i instance_place, 3
push.s "f2 instance place crate "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.v self.y
push.v self.x
call.i place_empty, 2
push.s "f2 place empty block "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
done4:
popenv body3
not6:
push.v global.frames
push.i 3
set.i.v eq
bf not7
push.s "f3 "
conv.s.v
call.i zsl_Script_scr_queries, 1
popz.v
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
push.s "f3 point crate "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
call.i game_end, 0
popz.v
not7:
