push.i 0
pop.v.i self.frames
; Particles of four built-in shapes, one additive, one system moved by its position.
call.i part_type_create, 0
pop.v.v global.disk
push.i 1
conv.i.v
push.v global.disk
call.i part_type_shape, 2
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.d 0.25
conv.d.v
push.d 0.25
conv.d.v
push.v global.disk
call.i part_type_size, 5
popz.v
push.i 1000
conv.i.v
push.i 1000
conv.i.v
push.v global.disk
call.i part_type_life, 3
popz.v
call.i part_type_create, 0
pop.v.v global.square
push.i 2
conv.i.v
push.v global.square
call.i part_type_shape, 2
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.d 0.2
conv.d.v
push.d 0.2
conv.d.v
push.v global.square
call.i part_type_size, 5
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 45
conv.i.v
push.i 45
conv.i.v
push.v global.square
call.i part_type_orientation, 6
popz.v
push.i 255
conv.i.v
push.v global.square
call.i part_type_colour1, 2
popz.v
push.i 1000
conv.i.v
push.i 1000
conv.i.v
push.v global.square
call.i part_type_life, 3
popz.v
call.i part_type_create, 0
pop.v.v global.ring
push.i 6
conv.i.v
push.v global.ring
call.i part_type_shape, 2
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.d 0.4
conv.d.v
push.d 0.4
conv.d.v
push.v global.ring
call.i part_type_size, 5
popz.v
push.i 16711680
conv.i.v
push.v global.ring
call.i part_type_colour1, 2
popz.v
push.i 1
conv.i.v
push.v global.ring
call.i part_type_blend, 2
popz.v
push.i 1000
conv.i.v
push.i 1000
conv.i.v
push.v global.ring
call.i part_type_life, 3
popz.v
call.i part_system_create, 0
pop.v.v global.ps
push.i 1
conv.i.v
push.v global.disk
push.i 24
conv.i.v
push.i 12
conv.i.v
push.v global.ps
call.i part_particles_create, 5
popz.v
push.i 1
conv.i.v
push.v global.square
push.i 24
conv.i.v
push.i 36
conv.i.v
push.v global.ps
call.i part_particles_create, 5
popz.v
push.i 1
conv.i.v
push.v global.ring
push.i 24
conv.i.v
push.i 36
conv.i.v
push.v global.ps
call.i part_particles_create, 5
popz.v
call.i part_type_create, 0
pop.v.v global.snow
push.i 13
conv.i.v
push.v global.snow
call.i part_type_shape, 2
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.d 0.25
conv.d.v
push.d 0.25
conv.d.v
push.v global.snow
call.i part_type_size, 5
popz.v
push.i 1000
conv.i.v
push.i 1000
conv.i.v
push.v global.snow
call.i part_type_life, 3
popz.v
call.i part_system_create, 0
pop.v.v global.ps2
push.i 0
conv.i.v
push.i 40
conv.i.v
push.v global.ps2
call.i part_system_position, 3
popz.v
push.i 1
conv.i.v
push.v global.snow
push.i 10
conv.i.v
push.i 16
conv.i.v
push.v global.ps2
call.i part_particles_create, 5
popz.v
push.i 1
conv.i.v
push.v global.snow
push.i 38
conv.i.v
push.i 16
conv.i.v
push.v global.ps2
call.i part_particles_create, 5
popz.v
