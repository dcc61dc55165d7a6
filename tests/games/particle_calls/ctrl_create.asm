; Particle types, systems on layers, particles, emitters and effects as a game makes them.
call.i part_type_create, 0
pop.v.v global.t
push.v global.t
call.i part_type_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
push.v global.t
call.i part_type_shape, 2
popz.v
push.i 1
conv.i.v
push.s "Sky"
conv.s.v
call.i part_system_create_layer, 2
pop.v.v global.ps
push.v global.ps
call.i part_system_get_layer, 1
call.i layer_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.s "Sky"
conv.s.v
call.i part_system_create_layer, 1
pop.v.v global.ps2
push.v global.ps2
call.i part_system_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.s "Nope"
conv.s.v
call.i part_system_create_layer, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i part_system_create, 0
pop.v.v global.ps3
push.v global.ps3
call.i part_system_get_layer, 1
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.d 10.7
conv.d.v
push.v global.ps3
call.i part_system_depth, 2
popz.v
push.s "Sky"
conv.s.v
push.v global.ps3
call.i part_system_layer, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps3
call.i part_system_get_layer, 1
call.i layer_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i part_system_create, 0
pop.v.v global.ps4
push.d 10.7
conv.d.v
push.v global.ps4
call.i part_system_depth, 2
popz.v
push.i 5
conv.i.v
push.v global.t
push.i 10
conv.i.v
push.i 10
conv.i.v
push.v global.ps
call.i part_particles_create, 5
popz.v
push.i 2
conv.i.v
push.i 255
conv.i.v
push.v global.t
push.i 10
conv.i.v
push.i 10
conv.i.v
push.v global.ps
call.i part_particles_create_colour, 6
popz.v
push.v global.ps
call.i part_particles_count, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps
call.i part_emitter_create, 1
pop.v.v global.em
push.v global.em
push.v global.ps
call.i part_emitter_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 10
conv.i.v
push.i 0
conv.i.v
push.i 10
conv.i.v
push.i 0
conv.i.v
push.v global.em
push.v global.ps
call.i part_emitter_region, 8
popz.v
push.i 3
conv.i.v
push.v global.t
push.v global.em
push.v global.ps
call.i part_emitter_burst, 4
popz.v
push.v global.ps
call.i part_particles_count, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.ps
call.i part_particles_clear, 1
popz.v
push.v global.ps
call.i part_particles_count, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 255
conv.i.v
push.i 1
conv.i.v
push.i 24
conv.i.v
push.i 32
conv.i.v
push.i 0
conv.i.v
call.i effect_create_above, 5
popz.v
call.i part_type_create, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
