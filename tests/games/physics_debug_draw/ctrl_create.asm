; A static box on the block and a ball joined to it, made through the
; fixture and joint built-ins; objects named by index (1 block, 2 ball).
push.i 0
pop.v.i self.frames
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i physics_world_gravity, 2
popz.v
call.i physics_fixture_create, 0
pop.v.v global.box
push.i 4
conv.i.v
push.i 8
conv.i.v
push.v global.box
call.i physics_fixture_set_box_shape, 3
popz.v
push.i 0
conv.i.v
push.v global.box
call.i physics_fixture_set_density, 2
popz.v
push.s "box_fixture "
conv.s.v
push.i 1
conv.i.v
push.v global.box
call.i physics_fixture_bind, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i physics_fixture_create, 0
pop.v.v global.disk
push.i 6
conv.i.v
push.v global.disk
call.i physics_fixture_set_circle_shape, 2
popz.v
push.i 1
conv.i.v
push.v global.disk
call.i physics_fixture_set_density, 2
popz.v
push.s "ball_fixture "
conv.s.v
push.i 2
conv.i.v
push.v global.disk
call.i physics_fixture_bind, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.box
call.i physics_fixture_delete, 1
popz.v
push.v global.disk
call.i physics_fixture_delete, 1
popz.v
push.s "joint "
conv.s.v
push.i 0
conv.i.v
push.i 24
conv.i.v
push.i 44
conv.i.v
push.i 24
conv.i.v
push.i 16
conv.i.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i physics_joint_distance_create, 7
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
