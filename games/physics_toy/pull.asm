; A joint's pull in newtons, to one decimal: the joint reports its reaction
; force as the impulse of one step taken over a step once more, so it is
; multiplied by the steps of a second squared.
;   var fx = physics_joint_get_value(argument0, phy_joint_reaction_force_x) * 3600
;   var fy = physics_joint_get_value(argument0, phy_joint_reaction_force_y) * 3600
;   return round(point_distance(0, 0, fx, fy) * 10) / 10
push.i 4          ; phy_joint_reaction_force_x
conv.i.v
push.v builtin.argument0
call.i physics_joint_get_value, 2
push.i 3600
mul.i.v
pop.v.v local.fx
push.i 5          ; phy_joint_reaction_force_y
conv.i.v
push.v builtin.argument0
call.i physics_joint_get_value, 2
push.i 3600
mul.i.v
pop.v.v local.fy
push.v local.fy
push.v local.fx
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i point_distance, 4
push.i 10
mul.i.v
call.i round, 1
push.i 10
div.i.v
ret.v
