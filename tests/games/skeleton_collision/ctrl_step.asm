; At the second frame asks the skeleton instance (its bounding box polygon
; is the square [45, 55] x [35, 45]) by point, rectangle and line, then ends.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 2
set.i.v lt
bt carry_on
push.v global.updates
pop.v.v self.updates
; show_debug_message("point at the centre hits " + string(...))
push.s "point at the centre hits "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 40
conv.i.v
push.i 50
conv.i.v
call.i collision_point, 5
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; The box the query refreshes poses the skeleton for its instance, which
; raises the instance's update event.
push.s "update events of the query "
conv.s.v
push.v global.updates
push.v self.updates
sub.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("point beside it hits " + string(...))
push.s "point beside it hits "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 40
conv.i.v
push.i 56
conv.i.v
call.i collision_point, 5
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("point beside it hits by box " + string(...))
push.s "point beside it hits by box "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 40
conv.i.v
push.i 55
conv.i.v
call.i collision_point, 5
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("rectangle over an edge hits " + string(...))
push.s "rectangle over an edge hits "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 60
conv.i.v
push.i 70
conv.i.v
push.i 20
conv.i.v
push.i 50
conv.i.v
call.i collision_rectangle, 7
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("rectangle around it off the diagonal hits " + string(...))
push.s "rectangle around it off the diagonal hits "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 200
conv.i.v
push.i 60
conv.i.v
push.i 30
conv.i.v
push.i 20
conv.i.v
call.i collision_rectangle, 7
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("line across hits " + string(...))
push.s "line across hits "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 40
conv.i.v
push.i 60
conv.i.v
push.i 40
conv.i.v
push.i 40
conv.i.v
call.i collision_line, 7
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("line above hits " + string(...))
push.s "line above hits "
conv.s.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 30
conv.i.v
push.i 60
conv.i.v
push.i 30
conv.i.v
push.i 40
conv.i.v
call.i collision_line, 7
push.i 0
conv.i.v
set.v.v ge
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
