; The skeleton's bounding polygon is the square [45, 55] x [35, 45]; this
; sprite is 16 x 16 with only its right half solid. At the first frame asks
; where it would meet the skeleton; at the second moves onto it.
push.v global.frames
push.i 1
set.i.v eq
bf not_first
push.s "solid half over the polygon meets: "
conv.s.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 32
conv.i.v
push.i 40
conv.i.v
call.i place_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "only the clear half over the polygon meets: "
conv.s.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 32
conv.i.v
push.i 48
conv.i.v
call.i place_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "far away meets: "
conv.s.v
push.s "obj_skel"
conv.s.v
call.i asset_get_index, 1
push.i 32
conv.i.v
push.i 70
conv.i.v
call.i place_meeting, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
not_first:
push.v global.frames
push.i 2
set.i.v eq
bf done
push.i 40
conv.i.v
pop.v.v self.x
done:
