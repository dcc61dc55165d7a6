; The instance's own skeleton in its pose; a temporary one in the red skin a
; second and a half into "wave"; a copy of this instance's skeleton at half
; size; and the bounding polygons of "walk" at frame 0.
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
push.v self.y
push.v self.x
push.i 0
conv.i.v
push.s "default"
conv.s.v
push.s "walk"
conv.s.v
push.v self.sprite_index
call.i draw_skeleton, 11
popz.v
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
push.i 20
conv.i.v
push.i 64
conv.i.v
push.d 1.5
conv.d.v
push.s "red"
conv.s.v
push.s "wave"
conv.s.v
push.v self.sprite_index
call.i draw_skeleton_time, 11
popz.v
push.d 1.0
conv.d.v
push.i 65535
conv.i.v
push.i 0
conv.i.v
push.d 0.5
conv.d.v
push.d 0.5
conv.d.v
push.i 50
conv.i.v
push.i 70
conv.i.v
push.i 0
conv.i.v
push.s "default"
conv.s.v
push.s "walk"
conv.s.v
push.v self.id
call.i draw_skeleton_instance, 11
popz.v
push.i 16777215
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 50
conv.i.v
push.i 80
conv.i.v
push.i 0
conv.i.v
push.s "walk"
conv.s.v
push.v self.sprite_index
call.i draw_skeleton_collision, 9
popz.v
; With the slot blend modes on, the additive arm of a skeleton posed 30
; frames into "walk" adds onto the body of the first skeleton.
push.i 1
conv.i.v
call.i draw_enable_skeleton_blendmodes, 1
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
push.i 62
conv.i.v
push.i 32
conv.i.v
push.i 30
conv.i.v
push.s "default"
conv.s.v
push.s "walk"
conv.s.v
push.v self.sprite_index
call.i draw_skeleton, 11
popz.v
push.i 0
conv.i.v
call.i draw_enable_skeleton_blendmodes, 1
popz.v
