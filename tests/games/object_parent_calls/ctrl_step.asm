; Frame 1: the leaf gets obj_base back as its parent (and with it the step
; event from the next frame on). Frame 2: obj_base under its own child is a
; cycle, which ends the game.
; global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
; show_debug_message("frame " + string(global.frame))
push.s "frame "
conv.s.v
push.v global.frame
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; if (global.frame == 1) object_set_parent(obj_leaf, obj_base)
push.v global.frame
push.i 1
set.i.v eq
bf second
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i object_set_parent, 2
popz.v
b done
second:
; object_set_parent(obj_base, obj_leaf)
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i object_set_parent, 2
popz.v
done:
