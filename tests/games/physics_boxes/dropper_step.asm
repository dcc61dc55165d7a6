; Moves two pixels a frame with the arrow keys; Space drops a box from it.
;   x += (keyboard_check(vk_right) - keyboard_check(vk_left)) * 2
push.i 39
conv.i.v
call.i keyboard_check, 1
push.i 37
conv.i.v
call.i keyboard_check, 1
sub.v.v
push.i 2
mul.i.v
push.v self.x
add.v.v
pop.v.v self.x
;   if keyboard_check_pressed(vk_space) {
;       global.boxes += 1; instance_create_depth(x, y, 0, obj_box)
;       show_debug_message("drop box " + string(global.boxes) + " x " + string(x) + " frame " + string(global.frames)) }
push.i 32
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf report
push.v global.boxes
push.i 1
add.i.v
pop.v.v global.boxes
push.i 2
conv.i.v
push.i 0
conv.i.v
push.v self.y
push.v self.x
call.i instance_create_depth, 4
popz.v
push.s "drop box "
conv.s.v
push.v global.boxes
call.i string, 1
add.v.v
push.s " x "
conv.s.v
add.v.v
push.v self.x
call.i string, 1
add.v.v
push.s " frame "
conv.s.v
add.v.v
push.v global.frames
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
;   if (global.frames mod 60 == 0) show_debug_message("dropper frame " + string(global.frames) + " x " + string(x))
report:
push.v global.frames
push.i 60
mod.i.v
push.i 0
set.i.v eq
bf done
push.s "dropper frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " x "
conv.s.v
add.v.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
