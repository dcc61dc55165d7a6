; What the element shows a frame after each index is set: index -1 counts
; back to keyframe 3 (frame 0), 6 wraps to keyframe 2 (frame 1).
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 3
set.i.v eq
bf a1
push.s "after 1: index "
conv.s.v
push.v global.el
call.i layer_sprite_get_index, 1
call.i string, 1
add.v.v
push.s ", pixel "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 8
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "keyframe1.png"
conv.s.v
call.i screen_save, 1
popz.v
push.i -1
conv.i.v
push.v global.el
call.i layer_sprite_index, 2
popz.v
a1:
push.v self.frames
push.i 5
set.i.v eq
bf a2
push.s "after -1: index "
conv.s.v
push.v global.el
call.i layer_sprite_get_index, 1
call.i string, 1
add.v.v
push.s ", pixel "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 8
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 6
conv.i.v
push.v global.el
call.i layer_sprite_index, 2
popz.v
a2:
push.v self.frames
push.i 7
set.i.v eq
bf a3
push.s "after 6: index "
conv.s.v
push.v global.el
call.i layer_sprite_get_index, 1
call.i string, 1
add.v.v
push.s ", pixel "
conv.s.v
add.v.v
push.i 8
conv.i.v
push.i 8
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
a3:
