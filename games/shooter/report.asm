; The report of every second: what a player sees counted.
;   var ship = global.ship
push.v global.ship
pop.v.v local.ship
;   show_debug_message("shooter: second " + string(global.clock div 60) + ": score " + string(score) + ", lives " + string(lives) + ", enemies " + string(global.spawned - global.gone) + " (" + string(instance_number(obj_enemy)) + " in play), bullets " + string(instance_number(obj_bullet)) + " of " + string(global.fired) + ", shots " + string(array_length(global.shots)) + " of " + string(global.shots_fired) + ", sparks " + string(part_particles_count(global.ps)) + ", ship " + xy(ship.x, ship.y))
push.s "shooter: second "
conv.s.v
push.v global.clock
push.i 60
rem.i.v
call.i string, 1
add.v.v
push.s ": score "
conv.s.v
add.v.v
push.v builtin.score
call.i string, 1
add.v.v
push.s ", lives "
conv.s.v
add.v.v
push.v builtin.lives
call.i string, 1
add.v.v
push.s ", enemies "
conv.s.v
add.v.v
push.v global.spawned
push.v global.gone
sub.v.v
call.i string, 1
add.v.v
push.s " ("
conv.s.v
add.v.v
push.i 2          ; obj_enemy
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s " in play), bullets "
conv.s.v
add.v.v
push.i 3          ; obj_bullet
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s " of "
conv.s.v
add.v.v
push.v global.fired
call.i string, 1
add.v.v
push.s ", shots "
conv.s.v
add.v.v
push.v global.shots
call.i array_length, 1
call.i string, 1
add.v.v
push.s " of "
conv.s.v
add.v.v
push.v global.shots_fired
call.i string, 1
add.v.v
push.s ", sparks "
conv.s.v
add.v.v
push.v global.ps
call.i part_particles_count, 1
call.i string, 1
add.v.v
push.s ", ship "
conv.s.v
add.v.v
push.v local.ship
push.v stacktop.y
push.v local.ship
push.v stacktop.x
call.i xy, 2
add.v.v
call.i show_debug_message, 1
popz.v
