; Counts frames; reads the posed hip bone at frame 12; ends at frame 70.
push.v global.frames
push.i 1
conv.i.v
add.v.v
pop.v.v global.frames
push.v global.frames
push.i 12
set.i.v eq
bf notyet
; show_debug_message("hip state " + string(...))
push.s "hip state "
conv.s.v
push.v global.m
push.s "hip"
conv.s.v
call.i skeleton_bone_state_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("hip angle at frame " + string(...))
push.s "hip angle at frame "
conv.s.v
push.i 0
conv.i.v
call.i skeleton_animation_get_frame, 1
call.i string, 1
push.s " is "
conv.s.v
add.v.v
push.s "angle"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("hip world x " + string(...))
push.s "hip world x "
conv.s.v
push.s "worldX"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("bounding polygons " + string(...))
push.s "bounding polygons "
conv.s.v
call.i skeleton_get_num_bounds, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("polygon 0 " + string(...))
push.s "polygon 0 "
conv.s.v
push.i 0
conv.i.v
call.i skeleton_get_bounds, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("box " + string(...))
push.s "box "
conv.s.v
call.i skeleton_get_minmax, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
notyet:
push.v global.frames
push.i 70
set.i.v eq
bf done
call.i game_end, 0
popz.v
done:
