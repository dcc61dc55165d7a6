; The lab's water, made once: the room is persistent, so the particles stay
; in its world while the player is away. The motors' settings live in
; globals that the joints are made from at each entry.
;   physics_particle_set_radius(3)
push.i 3
conv.i.v
call.i physics_particle_set_radius, 1
popz.v
;   global.paddle_motor = true; global.lift_speed = -1; global.drained = -1
push.i 1
pop.v.i global.paddle_motor
push.i -1
pop.v.i global.lift_speed
push.i -1
pop.v.i global.drained
;   physics_particle_group_begin(0, 0, 412, 140, 0, 0, 0, 0, make_colour_rgb(80, 160, 255), 1, 1, 1)
;   physics_particle_group_box(40, 24)
;   global.water = physics_particle_group_end()
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i.w 16752720
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 140
conv.i.v
push.i 412
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i physics_particle_group_begin, 12
popz.v
push.i 24
conv.i.v
push.i 40
conv.i.v
call.i physics_particle_group_box, 2
popz.v
call.i physics_particle_group_end, 0
pop.v.v global.water
;   report("water", ": group " + string(global.water) + " of " + string(physics_particle_group_count(global.water))
;       + " particles of radius " + string(physics_particle_get_radius()))
push.s ": group "
conv.s.v
push.v global.water
call.i string, 1
add.v.v
push.s " of "
conv.s.v
add.v.v
push.v global.water
call.i physics_particle_group_count, 1
call.i string, 1
add.v.v
push.s " particles of radius "
conv.s.v
add.v.v
call.i physics_particle_get_radius, 0
call.i string, 1
add.v.v
push.s "water"
conv.s.v
call.i report, 2
popz.v
