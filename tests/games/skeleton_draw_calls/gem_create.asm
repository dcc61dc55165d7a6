; A bitmap instance: each skeleton built-in answers its preset and the
; instance never gets a skeleton.
push.s "bitmap animation_set "
conv.s.v
push.s "walk"
conv.s.v
call.i skeleton_animation_set, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "bitmap animation_set_ext "
conv.s.v
push.i 0
conv.i.v
push.s "walk"
conv.s.v
call.i skeleton_animation_set_ext, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "bitmap animation_get ["
conv.s.v
call.i skeleton_animation_get, 0
add.v.v
push.s "]"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
push.s "bitmap minmax "
conv.s.v
call.i skeleton_get_minmax, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "bitmap bounds "
conv.s.v
push.i 0
conv.i.v
call.i skeleton_get_bounds, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "bitmap slot colour "
conv.s.v
push.s "body"
conv.s.v
call.i skeleton_slot_colour_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "bitmap event frames "
conv.s.v
push.s "step"
conv.s.v
push.s "walk"
conv.s.v
call.i skeleton_animation_get_event_frames, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
