; The benchmark's speed back for the frame loop (game_step.asm set the
; world's 60 steps a second for this frame's physics).
;   if (setting("speed") != 60) game_set_speed(setting("speed"), gamespeed_fps)
push.s "speed"
conv.s.v
call.i setting, 1
push.i 60
set.i.v ne
bf done
push.i 0
conv.i.v
push.s "speed"
conv.s.v
call.i setting, 1
call.i game_set_speed, 2
popz.v
done:
