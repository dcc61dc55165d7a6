; ship_hit(by): a life lost, a while safe from hits, a big shake and burst.
;   var ship = global.ship
push.v global.ship
pop.v.v local.ship
;   lives -= 1
push.v builtin.lives
push.i 1
sub.i.v
pop.v.v builtin.lives
;   ship.safe = 90
push.i 90
conv.i.v
push.v local.ship
pop.v.v stacktop.safe
;   global.shake = 12
push.i 12
pop.v.i global.shake
;   audio_play_sound(snd_hit, 5, false)
push.i 0
conv.i.v
push.i 5
conv.i.v
push.i 1          ; snd_hit
conv.i.v
call.i audio_play_sound, 3
popz.v
;   part_particles_create(global.ps, ship.x, ship.y, global.spark, 40)
push.i 40
conv.i.v
push.v global.spark
push.v local.ship
push.v stacktop.y
push.v local.ship
push.v stacktop.x
push.v global.ps
call.i part_particles_create, 5
popz.v
;   say("the ship is hit by " + argument0, " at " + xy(ship.x, ship.y) + ", lives " + string(lives))
push.s " at "
conv.s.v
push.v local.ship
push.v stacktop.y
push.v local.ship
push.v stacktop.x
call.i xy, 2
add.v.v
push.s ", lives "
conv.s.v
add.v.v
push.v builtin.lives
call.i string, 1
add.v.v
push.s "the ship is hit by "
conv.s.v
push.v builtin.argument0
add.v.v
call.i say, 2
popz.v
