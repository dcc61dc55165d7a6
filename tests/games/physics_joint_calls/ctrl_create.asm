; Fixtures bound to a static post, a swinging arm and a weight hung from the
; arm; joints made, read and changed through the built-ins (a rest length is
; set in metres and read in pixels). Objects by index:
; 1 post, 2 arm, 3 weight.
push.i 0
pop.v.i self.frames
call.i physics_fixture_create, 0
pop.v.v global.fix
push.i 4
conv.i.v
push.i 4
conv.i.v
push.v global.fix
call.i physics_fixture_set_box_shape, 3
popz.v
push.i 0
conv.i.v
push.v global.fix
call.i physics_fixture_set_density, 2
popz.v
push.s "post_fixture "
conv.s.v
push.i 1
conv.i.v
push.v global.fix
call.i physics_fixture_bind, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.v global.fix
call.i physics_fixture_set_density, 2
popz.v
push.d 0.4
conv.d.v
push.v global.fix
call.i physics_fixture_set_friction, 2
popz.v
push.s "arm_fixture "
conv.s.v
push.i 2
conv.i.v
push.v global.fix
call.i physics_fixture_bind, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "weight_fixture "
conv.s.v
push.i 3
conv.i.v
push.v global.fix
call.i physics_fixture_bind, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; A second fixture on the weight, then removed again.
push.s "extra_fixture "
conv.s.v
push.i 8
conv.i.v
push.i 0
conv.i.v
push.i 3
conv.i.v
push.v global.fix
call.i physics_fixture_bind_ext, 4
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "removed "
conv.s.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i physics_remove_fixture, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "removed_again "
conv.s.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i physics_remove_fixture, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.fix
call.i physics_fixture_delete, 1
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 90
conv.i.v
push.d -90
conv.d.v
push.i 16
conv.i.v
push.i 32
conv.i.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i physics_joint_revolute_create, 11
pop.v.v global.hinge
push.s "hinge "
conv.s.v
push.v global.hinge
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "lower_angle "
conv.s.v
push.i 19
conv.i.v
push.v global.hinge
call.i physics_joint_get_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "upper_angle "
conv.s.v
push.i 20
conv.i.v
push.v global.hinge
call.i physics_joint_get_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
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
pop.v.v global.rod
push.s "rod "
conv.s.v
push.v global.rod
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "rod_length "
conv.s.v
push.i 15
conv.i.v
push.v global.rod
call.i physics_joint_get_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
push.i 15
conv.i.v
push.v global.rod
call.i physics_joint_set_value, 3
popz.v
push.s "rod_length_now "
conv.s.v
push.i 15
conv.i.v
push.v global.rod
call.i physics_joint_get_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.i 40
conv.i.v
push.i 16
conv.i.v
push.i 64
conv.i.v
push.i 16
conv.i.v
push.i 32
conv.i.v
push.i 3
conv.i.v
push.i 1
conv.i.v
call.i physics_joint_rope_create, 8
pop.v.v global.rope
push.s "rope_max "
conv.s.v
push.i 22
conv.i.v
push.v global.rope
call.i physics_joint_get_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "joints_made "
conv.s.v
push.v global.rope
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
