; particles(): global.count particles of a type with gravity, speed and
; direction wiggles, an orientation and a size increment, living longer than
; the run; global.frames updates timed by get_timer after one untimed; prints
; the mean microseconds of one update.
call.i part_system_create, 0
pop.v.v local.ps
push.i 0
conv.i.v
push.l.v local.ps
call.i part_system_automatic_update, 2
popz.v
push.i 0
conv.i.v
push.l.v local.ps
call.i part_system_automatic_draw, 2
popz.v
call.i part_type_create, 0
pop.v.v local.pt
; part_type_life(pt, 1000000000, 1000000000)
push.i.w 1000000000
conv.i.v
push.i.w 1000000000
conv.i.v
push.l.v local.pt
call.i part_type_life, 3
popz.v
; part_type_speed(pt, 1, 3, -0.001, 0.5)
push.d 0.5
conv.d.v
push.d -0.001
conv.d.v
push.i 3
conv.i.v
push.i 1
conv.i.v
push.l.v local.pt
call.i part_type_speed, 5
popz.v
; part_type_direction(pt, 0, 360, 0.1, 10)
push.i 10
conv.i.v
push.d 0.1
conv.d.v
push.i 360
conv.i.v
push.i 0
conv.i.v
push.l.v local.pt
call.i part_type_direction, 5
popz.v
; part_type_orientation(pt, 0, 360, 1, 0, false)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 360
conv.i.v
push.i 0
conv.i.v
push.l.v local.pt
call.i part_type_orientation, 6
popz.v
; part_type_size(pt, 0.5, 1.5, 0.001, 0)
push.i 0
conv.i.v
push.d 0.001
conv.d.v
push.d 1.5
conv.d.v
push.d 0.5
conv.d.v
push.l.v local.pt
call.i part_type_size, 5
popz.v
; part_type_gravity(pt, 0.1, 270)
push.i 270
conv.i.v
push.d 0.1
conv.d.v
push.l.v local.pt
call.i part_type_gravity, 3
popz.v
; part_type_alpha3(pt, 1, 0.5, 0)
push.i 0
conv.i.v
push.d 0.5
conv.d.v
push.i 1
conv.i.v
push.l.v local.pt
call.i part_type_alpha3, 4
popz.v
; part_particles_create(ps, 640, 360, pt, global.count)
push.v global.count
push.l.v local.pt
push.i 360
conv.i.v
push.i 640
conv.i.v
push.l.v local.ps
call.i part_particles_create, 5
popz.v
push.l.v local.ps
call.i part_system_update, 1
popz.v
call.i get_timer, 0
pop.v.v local.t0
push.v global.frames
conv.v.i
loop:
push.l.v local.ps
call.i part_system_update, 1
popz.v
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt loop
popz.i
; show_debug_message("update_us " + string((get_timer() - t0) / global.frames))
push.s "update_us "
conv.s.v
call.i get_timer, 0
push.l.v local.t0
sub.v.v
push.v global.frames
div.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
ret.v
