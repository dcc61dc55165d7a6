; draw_sprite_ext of the instance's own skeleton sprite 30 frames into "walk"
; at twice the size, then draw_sprite of it 45 frames in, beside it: both
; pose the instance's skeleton, whose frame is read after each and shown on
; the first frame.
push.d 1.0
conv.d.v
push.i 16777215
conv.i.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.i 2
conv.i.v
push.v self.y
push.v self.x
push.i 30
conv.i.v
push.v self.sprite_index
call.i draw_sprite_ext, 9
popz.v
push.i 0
conv.i.v
call.i skeleton_animation_get_frame, 1
pop.v.v self.after_ext
push.v self.y
push.v self.x
push.i 48
conv.i.v
add.v.v
push.i 45
conv.i.v
push.v self.sprite_index
call.i draw_sprite, 4
popz.v
push.v global.frames
push.i 1
set.i.v eq
bf done
push.s "after draw_sprite_ext the frame is "
conv.s.v
push.v self.after_ext
call.i string, 1
add.v.v
push.s ", after draw_sprite "
conv.s.v
add.v.v
push.i 0
conv.i.v
call.i skeleton_animation_get_frame, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
