; The player's trail: a particle system of its own for this pass of the
; room, small sparks that live half a second, and an emitter that streams two
; a frame round the player (the step moves it along).
;   global.ps = part_system_create(); part_system_depth(global.ps, 150) (behind the player)
;   global.spark = part_type_create()
call.i part_system_create, 0
pop.v.v global.ps
push.i 150
conv.i.v
push.v global.ps
call.i part_system_depth, 2
popz.v
call.i part_type_create, 0
pop.v.v global.spark
;   part_type_shape(spark, pt_shape_disk); part_type_size(spark, 0.06, 0.12, -0.002, 0)
push.i 1
conv.i.v
push.v global.spark
call.i part_type_shape, 2
popz.v
push.i 0
conv.i.v
push.d -0.002
conv.d.v
push.d 0.12
conv.d.v
push.d 0.06
conv.d.v
push.v global.spark
call.i part_type_size, 5
popz.v
;   part_type_colour2(spark, make_colour_rgb(255, 224, 64), make_colour_rgb(255, 64, 32))
push.i.w 2113791
conv.i.v
push.i.w 4251903
conv.i.v
push.v global.spark
call.i part_type_colour2, 3
popz.v
;   part_type_alpha2(spark, 1, 0)
push.i 0
conv.i.v
push.i 1
conv.i.v
push.v global.spark
call.i part_type_alpha2, 3
popz.v
;   part_type_speed(spark, 0.5, 1.5, 0, 0); part_type_direction(spark, 0, 360, 0, 0)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.d 1.5
conv.d.v
push.d 0.5
conv.d.v
push.v global.spark
call.i part_type_speed, 5
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 360
conv.i.v
push.i 0
conv.i.v
push.v global.spark
call.i part_type_direction, 5
popz.v
;   part_type_life(spark, 30, 30)
push.i 30
conv.i.v
push.i 30
conv.i.v
push.v global.spark
call.i part_type_life, 3
popz.v
;   global.em = part_emitter_create(global.ps); part_emitter_stream(global.ps, global.em, global.spark, 2)
push.v global.ps
call.i part_emitter_create, 1
pop.v.v global.em
push.i 2
conv.i.v
push.v global.spark
push.v global.em
push.v global.ps
call.i part_emitter_stream, 4
popz.v
