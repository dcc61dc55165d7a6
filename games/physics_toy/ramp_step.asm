; The ramp's reports: the cart, the springs and the pulley every second.
;   if (global.frame mod 60 == 0) {
;       report("ramp", ": " + ramp_digest())
;       report("springs", ": " + string(round(physics_joint_get_value(global.j_wheel1, phy_joint_translation)))
;           + " and " + string(round(physics_joint_get_value(global.j_wheel2, phy_joint_translation)))
;           + ", pulley " + string(round(physics_joint_get_value(global.j_pulley, phy_joint_length_1)))
;           + " and " + string(round(physics_joint_get_value(global.j_pulley, phy_joint_length_2)))
;           + ", collision events " + string(global.events)) }
push.v global.frame
push.i 60
mod.i.v
push.i 0
set.i.v eq
bf trace
push.s ": "
conv.s.v
call.i ramp_digest, 0
add.v.v
push.s "ramp"
conv.s.v
call.i report, 2
popz.v
push.s ": "
conv.s.v
push.i 11         ; phy_joint_translation
conv.i.v
push.v global.j_wheel1
call.i physics_joint_get_value, 2
call.i round, 1
call.i string, 1
add.v.v
push.s " and "
conv.s.v
add.v.v
push.i 11
conv.i.v
push.v global.j_wheel2
call.i physics_joint_get_value, 2
call.i round, 1
call.i string, 1
add.v.v
push.s ", pulley "
conv.s.v
add.v.v
push.i 15         ; phy_joint_length_1
conv.i.v
push.v global.j_pulley
call.i physics_joint_get_value, 2
call.i round, 1
call.i string, 1
add.v.v
push.s " and "
conv.s.v
add.v.v
push.i 16         ; phy_joint_length_2
conv.i.v
push.v global.j_pulley
call.i physics_joint_get_value, 2
call.i round, 1
call.i string, 1
add.v.v
push.s ", collision events "
conv.s.v
add.v.v
push.v global.events
call.i string, 1
add.v.v
push.s "springs"
conv.s.v
call.i report, 2
popz.v
;   if (setting("trace")) report("trace", ": " + ramp_digest())
trace:
push.s "trace"
conv.s.v
call.i setting, 1
conv.v.b
bf done
push.s ": "
conv.s.v
call.i ramp_digest, 0
add.v.v
push.s "trace"
conv.s.v
call.i report, 2
popz.v
done:
