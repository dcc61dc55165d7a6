; One coin more, its sound, and a sparkle at (argument0, argument1).
;   global.coins += 1; audio_play_sound(snd_coin, 4, false)
;   instance_create_layer(argument0, argument1, "Instances", obj_sparkle)
push.v global.coins
push.i 1
add.i.v
pop.v.v global.coins
push.i 0
conv.i.v
push.i 4
conv.i.v
push.i 1          ; snd_coin
conv.i.v
call.i audio_play_sound, 3
popz.v
push.i 3          ; obj_sparkle
conv.i.v
push.s "Instances"
conv.s.v
push.v builtin.argument1
push.v builtin.argument0
call.i instance_create_layer, 4
popz.v
