; Each entry into the lab (the first one after the create events). The room
; is persistent: its instances and its world's particles are as the player
; left them, but leaving took every body away with its joints. The bodies
; of the objects' own shapes come back by themselves at the instances'
; places; the game binds the paddle's two bars again and makes the joints.
;   global.lab_visits += 1
push.v global.lab_visits
push.i 1
add.i.v
pop.v.v global.lab_visits
;   var fix = physics_fixture_create()
;   physics_fixture_set_box_shape(fix, 24, 3); physics_fixture_set_density(fix, 1); physics_fixture_bind(fix, inst_paddle)
;   physics_fixture_set_box_shape(fix, 3, 24); physics_fixture_bind(fix, inst_paddle)
;   physics_fixture_delete(fix)
call.i physics_fixture_create, 0
pop.v.v local.fix
push.i 3
conv.i.v
push.i 24
conv.i.v
push.v local.fix
call.i physics_fixture_set_box_shape, 3
popz.v
push.i 1
conv.i.v
push.v local.fix
call.i physics_fixture_set_density, 2
popz.v
push.i.w 100023   ; inst_paddle
conv.i.v
push.v local.fix
call.i physics_fixture_bind, 2
popz.v
push.i 24
conv.i.v
push.i 3
conv.i.v
push.v local.fix
call.i physics_fixture_set_box_shape, 3
popz.v
push.i.w 100023
conv.i.v
push.v local.fix
call.i physics_fixture_bind, 2
popz.v
push.v local.fix
call.i physics_fixture_delete, 1
popz.v
;   The pendulum: the bob turns freely about its pivot.
;   global.j_pendulum = physics_joint_revolute_create(inst_pivot, inst_bob, inst_pivot.x, inst_pivot.y,
;       0, 0, false, 0, 0, false, false)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v 100020.y   ; inst_pivot
push.v 100020.x
push.i.w 100021   ; inst_bob
conv.i.v
push.i.w 100020
conv.i.v
call.i physics_joint_revolute_create, 11
pop.v.v global.j_pendulum
;   The paddle wheel, turned by its motor (2 radians a second, at most 20 newton metres) while it is on.
;   global.j_paddle = physics_joint_revolute_create(inst_axle, inst_paddle, inst_axle.x, inst_axle.y,
;       0, 0, false, 20, 2, global.paddle_motor, false)
push.i 0
conv.i.v
push.v global.paddle_motor
push.i 2
conv.i.v
push.i 20
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v 100022.y   ; inst_axle
push.v 100022.x
push.i.w 100023   ; inst_paddle
conv.i.v
push.i.w 100022
conv.i.v
call.i physics_joint_revolute_create, 11
pop.v.v global.j_paddle
;   The lift on its rail, up and down between its start (240) and 120 pixels above it: the limits count from
;   where the lift is now; the joint's own translation counts from there too (global.lift_base).
;   var t = inst_lift.y - 240; global.lift_base = t
;   global.j_lift = physics_joint_prismatic_create(inst_rail, inst_lift, inst_lift.x, inst_lift.y, 0, 1,
;       -120 - t, -t, true, 300, global.lift_speed, true, false)
push.v 100025.y   ; inst_lift
push.i 240
sub.i.v
pop.v.v local.t
push.v local.t
pop.v.v global.lift_base
push.i 0
conv.i.v
push.i 1
conv.i.v
push.v global.lift_speed
push.i 300
conv.i.v
push.i 1
conv.i.v
push.v local.t
neg.v
push.i -120
conv.i.v
push.v local.t
sub.v.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v 100025.y
push.v 100025.x
push.i.w 100025
conv.i.v
push.i.w 100024   ; inst_rail
conv.i.v
call.i physics_joint_prismatic_create, 13
pop.v.v global.j_lift
;   The pennant's pole welded on the lift at its foot.
;   global.j_weld = physics_joint_weld_create(inst_lift, inst_post, inst_post.x, inst_post.y + 12, 0, 0, 0, false)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v 100026.y   ; inst_post
push.i 12
add.i.v
push.v 100026.x
push.i.w 100026
conv.i.v
push.i.w 100025   ; inst_lift
conv.i.v
call.i physics_joint_weld_create, 8
pop.v.v global.j_weld
;   The weight on a rope of 70 pixels from its hook.
;   global.j_rope = physics_joint_rope_create(inst_hook, inst_weight, inst_hook.x, inst_hook.y,
;       inst_weight.x, inst_weight.y, 70, false)
push.i 0
conv.i.v
push.i 70
conv.i.v
push.v 100028.y   ; inst_weight
push.v 100028.x
push.v 100027.y   ; inst_hook
push.v 100027.x
push.i.w 100028
conv.i.v
push.i.w 100027
conv.i.v
call.i physics_joint_rope_create, 8
pop.v.v global.j_rope
;   The dumbbell: two balls kept at their distance.
;   global.j_dumbbell = physics_joint_distance_create(inst_ball_a, inst_ball_b, inst_ball_a.x, inst_ball_a.y,
;       inst_ball_b.x, inst_ball_b.y, false)
push.i 0
conv.i.v
push.v 100030.y   ; inst_ball_b
push.v 100030.x
push.v 100029.y   ; inst_ball_a
push.v 100029.x
push.i.w 100030
conv.i.v
push.i.w 100029
conv.i.v
call.i physics_joint_distance_create, 7
pop.v.v global.j_dumbbell
;   report("lab entered", " (visit " + string(global.lab_visits) + "): joints " + string(global.j_pendulum)
;       + " to " + string(global.j_dumbbell) + ", " + lab_digest())
push.s " (visit "
conv.s.v
push.v global.lab_visits
call.i string, 1
add.v.v
push.s "): joints "
conv.s.v
add.v.v
push.v global.j_pendulum
call.i string, 1
add.v.v
push.s " to "
conv.s.v
add.v.v
push.v global.j_dumbbell
call.i string, 1
add.v.v
push.s ", "
conv.s.v
add.v.v
call.i lab_digest, 0
add.v.v
push.s "lab entered"
conv.s.v
call.i report, 2
popz.v
