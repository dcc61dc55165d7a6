; Counts frames. At the second, asks draw_skeleton_instance for an instance
; without skeleton data and for one that does not exist (both only print)
; and draw_skeleton for a bitmap sprite (nothing drawn, nothing raised);
; at the third saves what the window shows and ends the game.
push.v global.frames
push.i 1
conv.i.v
add.v.v
pop.v.v global.frames
push.v global.frames
push.i 2
set.i.v eq
bf not_second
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
push.i 40
conv.i.v
push.i 0
conv.i.v
push.s "default"
conv.s.v
push.s "walk"
conv.s.v
push.i 0
conv.i.v
push.s "obj_gem"
conv.s.v
call.i asset_get_index, 1
call.i instance_find, 2
call.i draw_skeleton_instance, 11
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
push.i 40
conv.i.v
push.i 0
conv.i.v
push.s "default"
conv.s.v
push.s "walk"
conv.s.v
push.i 12345678
conv.i.v
call.i draw_skeleton_instance, 11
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
push.i 40
conv.i.v
push.i 0
conv.i.v
push.s "default"
conv.s.v
push.s "walk"
conv.s.v
push.s "spr_gem"
conv.s.v
call.i asset_get_index, 1
call.i draw_skeleton, 11
popz.v
push.s "draw_skeleton of a bitmap sprite drew nothing"
conv.s.v
call.i show_debug_message, 1
popz.v
not_second:
push.v global.frames
push.i 3
set.i.v lt
bt carry_on
push.s "calls.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
