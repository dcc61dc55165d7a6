; The room's creation: the game speed, then the measure's work. "particles"
; and "load" end here; the others make the frame clock and their objects.
push.i 0
conv.i.v
push.v global.fps
call.i game_set_speed, 2
popz.v
push.v global.measure
push.s "particles"
set.s.v eq
bf not_particles
call.i particles, 0
popz.v
call.i game_end, 0
popz.v
exit.i
not_particles:
push.v global.measure
push.s "load"
set.s.v eq
bf not_load
call.i game_end, 0
popz.v
exit.i
not_load:
; instance_create_depth(0, 0, 0, obj_clock)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_create_depth, 4
popz.v
push.v global.measure
push.s "instances"
set.s.v eq
bf not_instances
; for (var i = 0; i < global.count; i++) instance_create_depth(i mod 1280, i mod 720, 0, obj_mover)
push.i 0
pop.v.i local.i
b movers_test
movers:
push.i 1
conv.i.v
push.i 0
conv.i.v
push.l.v local.i
push.i 720
mod.i.v
push.l.v local.i
push.i 1280
mod.i.v
call.i instance_create_depth, 4
popz.v
push.l.v local.i
push.i 1
add.i.v
pop.v.v local.i
movers_test:
push.l.v local.i
push.v global.count
set.v.v lt
bt movers
exit.i
not_instances:
; the one object that draws or makes structs every frame: obj_sprites (2),
; obj_rects (3) or obj_maker (4); "empty" has none
push.v global.measure
push.s "sprites"
set.s.v eq
bf not_sprites
push.i 2
b make
not_sprites:
push.v global.measure
push.s "rects"
set.s.v eq
bf not_rects
push.i 3
b make
not_rects:
push.v global.measure
push.s "structs"
set.s.v eq
bf done
push.i 4
make:
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_create_depth, 4
popz.v
done:
