; skeleton_skin_get, skeleton_skin_set and skeleton_attachment_get are
; registered with two arguments but read only what they are given: the short
; forms games write run (here without a skeleton: "", -1 and "").
push.s "skin_get ["
conv.s.v
call.i skeleton_skin_get, 0
add.v.v
push.s "]"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
push.s "skin_set "
conv.s.v
push.s "skin"
conv.s.v
call.i skeleton_skin_set, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "attachment_get ["
conv.s.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_get, 1
add.v.v
push.s "]"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
; skeleton_skin_set with no name at all: the name it reads is not there and
; reads as undefined (no skin named), never what lies past the call.
push.s "skin_set with nothing "
conv.s.v
call.i scr_no_skin_name, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
