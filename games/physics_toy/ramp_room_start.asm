; The ramp, built afresh at every visit: the room is not persistent, so its
; world starts empty (no particles) each time; the ground's chain and the
; joints are made again, the bodies back at their first places.
;   global.ramp_visits += 1
push.v global.ramp_visits
push.i 1
add.i.v
pop.v.v global.ramp_visits
;   The ground: a chain of points bound to the ground's instance, solid and rough, drawn from the right
;   (a chain holds bodies on either side, whichever way its points run).
;   var fix = physics_fixture_create(); physics_fixture_set_chain_shape(fix, false)
;   physics_fixture_add_point(fix, 472, 150) and (420, 212), (340, 230), (260, 222), (150, 176), (8, 96)
;   physics_fixture_set_density(fix, 0); physics_fixture_set_friction(fix, 0.9)
;   physics_fixture_bind(fix, inst_ground); physics_fixture_delete(fix)
call.i physics_fixture_create, 0
pop.v.v local.fix
push.i 0
conv.i.v
push.v local.fix
call.i physics_fixture_set_chain_shape, 2
popz.v
push.i 150
conv.i.v
push.i 472
conv.i.v
push.v local.fix
call.i physics_fixture_add_point, 3
popz.v
push.i 212
conv.i.v
push.i 420
conv.i.v
push.v local.fix
call.i physics_fixture_add_point, 3
popz.v
push.i 230
conv.i.v
push.i 340
conv.i.v
push.v local.fix
call.i physics_fixture_add_point, 3
popz.v
push.i 222
conv.i.v
push.i 260
conv.i.v
push.v local.fix
call.i physics_fixture_add_point, 3
popz.v
push.i 176
conv.i.v
push.i 150
conv.i.v
push.v local.fix
call.i physics_fixture_add_point, 3
popz.v
push.i 96
conv.i.v
push.i 8
conv.i.v
push.v local.fix
call.i physics_fixture_add_point, 3
popz.v
push.i 0
conv.i.v
push.v local.fix
call.i physics_fixture_set_density, 2
popz.v
push.d 0.9
conv.d.v
push.v local.fix
call.i physics_fixture_set_friction, 2
popz.v
push.i.w 100050   ; inst_ground
conv.i.v
push.v local.fix
call.i physics_fixture_bind, 2
popz.v
push.v local.fix
call.i physics_fixture_delete, 1
popz.v
;   The cart's wheels on springs along the upright axis (5 hertz, damping ratio 0.7), turning freely.
;   global.j_wheel1 = physics_joint_wheel_create(inst_cart, inst_wheel1, inst_wheel1.x, inst_wheel1.y, 0, 1,
;       false, 0, 0, 5, 0.7, false)
;   global.j_wheel2 = physics_joint_wheel_create(inst_cart, inst_wheel2, inst_wheel2.x, inst_wheel2.y, 0, 1,
;       false, 0, 0, 5, 0.7, false)
push.i 0
conv.i.v
push.d 0.7
conv.d.v
push.i 5
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v 100052.y   ; inst_wheel1
push.v 100052.x
push.i.w 100052
conv.i.v
push.i.w 100051   ; inst_cart
conv.i.v
call.i physics_joint_wheel_create, 12
pop.v.v global.j_wheel1
push.i 0
conv.i.v
push.d 0.7
conv.d.v
push.i 5
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v 100053.y   ; inst_wheel2
push.v 100053.x
push.i.w 100053
conv.i.v
push.i.w 100051
conv.i.v
call.i physics_joint_wheel_create, 12
pop.v.v global.j_wheel2
;   The pulley: the two loads hang from wheels at (400, 10) and (440, 10); the wider one is heavier.
;   global.j_pulley = physics_joint_pulley_create(inst_load1, inst_load2, 400, 10, 440, 10, 0, 0, 0, 0, 1, false)
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 10
conv.i.v
push.i 440
conv.i.v
push.i 10
conv.i.v
push.i 400
conv.i.v
push.i.w 100055   ; inst_load2
conv.i.v
push.i.w 100054   ; inst_load1
conv.i.v
call.i physics_joint_pulley_create, 12
pop.v.v global.j_pulley
;   report("ramp built", " (visit " + string(global.ramp_visits) + "): joints " + string(global.j_wheel1) + " to "
;       + string(global.j_pulley) + ", particles " + string(physics_particle_count()) + ", " + ramp_digest())
push.s " (visit "
conv.s.v
push.v global.ramp_visits
call.i string, 1
add.v.v
push.s "): joints "
conv.s.v
add.v.v
push.v global.j_wheel1
call.i string, 1
add.v.v
push.s " to "
conv.s.v
add.v.v
push.v global.j_pulley
call.i string, 1
add.v.v
push.s ", particles "
conv.s.v
add.v.v
call.i physics_particle_count, 0
call.i string, 1
add.v.v
push.s ", "
conv.s.v
add.v.v
call.i ramp_digest, 0
add.v.v
push.s "ramp built"
conv.s.v
call.i report, 2
popz.v
