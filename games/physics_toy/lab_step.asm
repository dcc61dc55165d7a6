; The lab's keys and reports: Space drops a ball on the lift's crate, W
; pours water from the spout while held, X drains the tank's left half, L
; turns the lift round, M switches the paddle's motor.
;   (particles destroyed leave the world at its next step: the count is told a frame later)
;   if (global.drained >= 0) {
;       report("drained", ": particles " + string(global.drained) + " to " + string(physics_particle_count())
;           + ", of the first water " + string(physics_particle_group_count(global.water)))
;       global.drained = -1 }
push.v global.drained
push.i 0
set.i.v ge
bf ball_key
push.s ": particles "
conv.s.v
push.v global.drained
call.i string, 1
add.v.v
push.s " to "
conv.s.v
add.v.v
call.i physics_particle_count, 0
call.i string, 1
add.v.v
push.s ", of the first water "
conv.s.v
add.v.v
push.v global.water
call.i physics_particle_group_count, 1
call.i string, 1
add.v.v
push.s "drained"
conv.s.v
call.i report, 2
popz.v
push.i -1
pop.v.i global.drained
;   if (keyboard_check_pressed(vk_space)) {
;       global.balls += 1; instance_create_layer(256, 20, "Instances", obj_ball)
;       report("ball " + string(global.balls) + " dropped", "") }
ball_key:
push.i 32
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf pour_key
push.v global.balls
push.i 1
add.i.v
pop.v.v global.balls
push.i 4          ; obj_ball
conv.i.v
push.s "Instances"
conv.s.v
push.i 20
conv.i.v
push.i 256
conv.i.v
call.i instance_create_layer, 4
popz.v
push.s ""
conv.s.v
push.s "ball "
conv.s.v
push.v global.balls
call.i string, 1
add.v.v
push.s " dropped"
conv.s.v
add.v.v
call.i report, 2
popz.v
;   if (keyboard_check(ord("W")))
;       physics_particle_create(0, 398 + (global.frame mod 3) * 4, 30, 0, 60, make_colour_rgb(120, 220, 255), 1, 2)
pour_key:
push.i 87
conv.i.v
call.i keyboard_check, 1
conv.v.b
bf pour_told
push.i 2
conv.i.v
push.i 1
conv.i.v
push.i.w 16768120
conv.i.v
push.i 60
conv.i.v
push.i 0
conv.i.v
push.i 30
conv.i.v
push.v global.frame
push.i 3
mod.i.v
push.i 4
mul.i.v
push.i 398
add.i.v
push.i 0
conv.i.v
call.i physics_particle_create, 8
popz.v
;   if (keyboard_check_pressed(ord("W"))) report("pouring", ": particles " + string(physics_particle_count()))
;   if (keyboard_check_released(ord("W"))) report("poured", ": particles " + string(physics_particle_count()))
pour_told:
push.i 87
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf poured
push.s ": particles "
conv.s.v
call.i physics_particle_count, 0
call.i string, 1
add.v.v
push.s "pouring"
conv.s.v
call.i report, 2
popz.v
poured:
push.i 87
conv.i.v
call.i keyboard_check_released, 1
conv.v.b
bf drain_key
push.s ": particles "
conv.s.v
call.i physics_particle_count, 0
call.i string, 1
add.v.v
push.s "poured"
conv.s.v
call.i report, 2
popz.v
;   if (keyboard_check_pressed(ord("X"))) {
;       global.drained = physics_particle_count(); physics_particle_delete_region_box(388, 232, 28, 22) }
drain_key:
push.i 88
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf lift_key
call.i physics_particle_count, 0
pop.v.v global.drained
push.i 22
conv.i.v
push.i 28
conv.i.v
push.i 232
conv.i.v
push.i 388
conv.i.v
call.i physics_particle_delete_region_box, 4
popz.v
;   if (keyboard_check_pressed(ord("L"))) {
;       global.lift_speed = -global.lift_speed
;       physics_joint_set_value(global.j_lift, phy_joint_motor_speed, global.lift_speed)
;       report(global.lift_speed < 0 ? "lift up" : "lift down", ": at "
;           + string(round(physics_joint_get_value(global.j_lift, phy_joint_translation) + global.lift_base))
;           + ", motor force " + string(round(physics_joint_get_value(global.j_lift, phy_joint_motor_force) * 3600))) }
lift_key:
push.i 76
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf motor_key
push.v global.lift_speed
neg.v
pop.v.v global.lift_speed
push.v global.lift_speed
push.i 7          ; phy_joint_motor_speed
conv.i.v
push.v global.j_lift
call.i physics_joint_set_value, 3
popz.v
push.s ": at "
conv.s.v
push.i 11         ; phy_joint_translation
conv.i.v
push.v global.j_lift
call.i physics_joint_get_value, 2
push.v global.lift_base
add.v.v
call.i round, 1
call.i string, 1
add.v.v
push.s ", motor force "
conv.s.v
add.v.v
push.i 13         ; phy_joint_motor_force
conv.i.v
push.v global.j_lift
call.i physics_joint_get_value, 2
push.i 3600
mul.i.v
call.i round, 1
call.i string, 1
add.v.v
push.v global.lift_speed
push.i 0
set.i.v lt
bf going_down
push.s "lift up"
conv.s.v
b lift_told
going_down:
push.s "lift down"
conv.s.v
lift_told:
call.i report, 2
popz.v
;   if (keyboard_check_pressed(ord("M"))) {
;       global.paddle_motor = !global.paddle_motor
;       physics_joint_enable_motor(global.j_paddle, global.paddle_motor)
;       report(global.paddle_motor ? "paddle motor on" : "paddle motor off", ": turned "
;           + string(round(radtodeg(physics_joint_get_value(global.j_paddle, phy_joint_angle))))) }
motor_key:
push.i 77
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf reports
push.v global.paddle_motor
conv.v.b
not.b
pop.v.b global.paddle_motor
push.v global.paddle_motor
push.v global.j_paddle
call.i physics_joint_enable_motor, 2
popz.v
push.s ": turned "
conv.s.v
push.i 8          ; phy_joint_angle
conv.i.v
push.v global.j_paddle
call.i physics_joint_get_value, 2
call.i radtodeg, 1
call.i round, 1
call.i string, 1
add.v.v
push.v global.paddle_motor
conv.v.b
bf motor_off
push.s "paddle motor on"
conv.s.v
b motor_told
motor_off:
push.s "paddle motor off"
conv.s.v
motor_told:
call.i report, 2
popz.v
;   if (global.frame mod 60 == 0) {
;       report("lab", ": " + lab_digest())
;       report("joints", ": pendulum pull " + string(pull(global.j_pendulum)) + ", rope pull " + string(pull(global.j_rope))
;           + ", weld pull " + string(pull(global.j_weld))
;           + ", lift at " + string(round(physics_joint_get_value(global.j_lift, phy_joint_translation) + global.lift_base))
;           + ", paddle speed " + string(round(inst_paddle.phy_angular_velocity)) + ", torque "
;           + string(round(physics_joint_get_value(global.j_paddle, phy_joint_motor_torque) * 36000) / 10)
;           + ", collision events " + string(global.events)) }
reports:
push.v global.frame
push.i 60
mod.i.v
push.i 0
set.i.v eq
bf trace
push.s ": "
conv.s.v
call.i lab_digest, 0
add.v.v
push.s "lab"
conv.s.v
call.i report, 2
popz.v
push.s ": pendulum pull "
conv.s.v
push.v global.j_pendulum
call.i pull, 1
call.i string, 1
add.v.v
push.s ", rope pull "
conv.s.v
add.v.v
push.v global.j_rope
call.i pull, 1
call.i string, 1
add.v.v
push.s ", weld pull "
conv.s.v
add.v.v
push.v global.j_weld
call.i pull, 1
call.i string, 1
add.v.v
push.s ", lift at "
conv.s.v
add.v.v
push.i 11         ; phy_joint_translation
conv.i.v
push.v global.j_lift
call.i physics_joint_get_value, 2
push.v global.lift_base
add.v.v
call.i round, 1
call.i string, 1
add.v.v
push.s ", paddle speed "
conv.s.v
add.v.v
push.v 100023.phy_angular_velocity   ; inst_paddle
call.i round, 1
call.i string, 1
add.v.v
push.s ", torque "
conv.s.v
add.v.v
push.i 9          ; phy_joint_motor_torque
conv.i.v
push.v global.j_paddle
call.i physics_joint_get_value, 2
push.i.w 36000
mul.i.v
call.i round, 1
push.i 10
div.i.v
call.i string, 1
add.v.v
push.s ", collision events "
conv.s.v
add.v.v
push.v global.events
call.i string, 1
add.v.v
push.s "joints"
conv.s.v
call.i report, 2
popz.v
;   if (setting("trace")) report("trace", ": " + lab_digest())
trace:
push.s "trace"
conv.s.v
call.i setting, 1
conv.v.b
bf done
push.s ": "
conv.s.v
call.i lab_digest, 0
add.v.v
push.s "trace"
conv.s.v
call.i report, 2
popz.v
done:
