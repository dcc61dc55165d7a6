; Every tenth frame the hinge's angle, rounded; at the thirtieth the rod is
; deleted twice, a new rod made and the game ended.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 10
mod.i.v
push.i 0
set.i.v eq
bf done
push.s "hinge_angle "
conv.s.v
push.i 8
conv.i.v
push.v global.hinge
call.i physics_joint_get_value, 2
call.i round, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.frames
push.i 30
set.i.v lt
bt done
push.v global.rod
call.i physics_joint_delete, 1
popz.v
push.v global.rod
call.i physics_joint_delete, 1
popz.v
push.s "after_delete "
conv.s.v
push.i 0
conv.i.v
push.i 16
conv.i.v
push.i 64
conv.i.v
push.i 16
conv.i.v
push.i 48
conv.i.v
push.i 3
conv.i.v
push.i 2
conv.i.v
call.i physics_joint_distance_create, 7
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
done:
