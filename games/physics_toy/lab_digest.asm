; The lab as one line: the crates (place and turn), the pendulum's bob, the
; rope's weight, the lift, the balls and the world's particles.
;   var s = "crates"
;   with (obj_crate) s += " " + xy(x, y) + "/" + string(round(image_angle))
push.s "crates"
pop.v.s local.s
push.i 3          ; obj_crate
pushenv crates_done
crates:
push.v local.s
push.s " "
conv.s.v
add.v.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
push.s "/"
conv.s.v
add.v.v
push.v self.image_angle
call.i round, 1
call.i string, 1
add.v.v
pop.v.v local.s
crates_done:
popenv crates
;   s += ", bob " + xy(inst_bob.x, inst_bob.y) + ", weight " + xy(inst_weight.x, inst_weight.y)
;       + ", lift " + xy(inst_lift.x, inst_lift.y) + ", paddle " + string(round(inst_paddle.image_angle))
;       + ", balls " + string(instance_number(obj_ball)) + ", particles " + string(physics_particle_count())
push.v local.s
push.s ", bob "
conv.s.v
add.v.v
push.v 100021.y   ; inst_bob
push.v 100021.x
call.i xy, 2
add.v.v
push.s ", weight "
conv.s.v
add.v.v
push.v 100028.y   ; inst_weight
push.v 100028.x
call.i xy, 2
add.v.v
push.s ", lift "
conv.s.v
add.v.v
push.v 100025.y   ; inst_lift
push.v 100025.x
call.i xy, 2
add.v.v
push.s ", paddle "
conv.s.v
add.v.v
push.v 100023.image_angle   ; inst_paddle
call.i round, 1
call.i string, 1
add.v.v
push.s ", balls "
conv.s.v
add.v.v
push.i 4          ; obj_ball
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s ", particles "
conv.s.v
add.v.v
call.i physics_particle_count, 0
call.i string, 1
add.v.v
;   return s
ret.v
