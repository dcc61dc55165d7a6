; A second skeleton of the sprite in the red skin playing "wave", turned
; 90 degrees; the same call with a bitmap sprite draws nothing and raises
; nothing; then the bounds of the pose at frame 0 in white lines.
push.d 1.0
conv.d.v
push.i 16777215
conv.i.v
push.i 90
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 40
conv.i.v
push.i 64
conv.i.v
push.i 45
conv.i.v
push.s "red"
conv.s.v
push.s "wave"
conv.s.v
push.s "spr_skel"
conv.s.v
call.i asset_get_index, 1
call.i draw_skeleton, 11
popz.v
push.d 1.0
conv.d.v
push.i 16777215
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 40
conv.i.v
push.i 64
conv.i.v
push.i 0
conv.i.v
push.s "red"
conv.s.v
push.s "wave"
conv.s.v
push.s "spr_gem"
conv.s.v
call.i asset_get_index, 1
call.i draw_skeleton, 11
popz.v
push.i 16777215
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 20
conv.i.v
push.i 80
conv.i.v
push.i 0
conv.i.v
push.s "walk"
conv.s.v
push.s "spr_skel"
conv.s.v
call.i asset_get_index, 1
call.i draw_skeleton_collision, 9
popz.v
