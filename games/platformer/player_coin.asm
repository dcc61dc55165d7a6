; The player touches a coin (the coin's mask is precise): one more, a
; sparkle where it was, and the coin is gone.
;   global.coins += 1; audio_play_sound(snd_coin, 4, false)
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
;   show_debug_message("platformer: coin " + string(global.coins) + " at " + string(other.x) + "," + string(other.y)
;       + " in frame " + string(play_frame()))
push.s "platformer: coin "
conv.s.v
push.v global.coins
call.i string, 1
add.v.v
push.s " at "
conv.s.v
add.v.v
push.v other.x
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v other.y
call.i string, 1
add.v.v
push.s " in frame "
conv.s.v
add.v.v
call.i play_frame, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
;   instance_create_layer(other.x, other.y, "Instances", obj_sparkle)
push.i 3          ; obj_sparkle
conv.i.v
push.s "Instances"
conv.s.v
push.v other.y
push.v other.x
call.i instance_create_layer, 4
popz.v
;   with (other) instance_destroy()
push.i -2
pushenv gone
coin:
call.i instance_destroy, 0
popz.v
gone:
popenv coin
