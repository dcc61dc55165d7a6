; The benchmark (bench/sample-games): no frame limit (a game speed that
; frames which draw never reach), no pictures saved, and the end after the
; frames SAMPLE_GAME_FRAMES names (600 when it is not set).
;   global.speed = 10000
push.i 10000
pop.v.i global.speed
;   global.shot1 = -1
push.i -1
pop.v.i global.shot1
;   global.shot2 = -1
push.i -1
pop.v.i global.shot2
;   global.shot3 = -1
push.i -1
pop.v.i global.shot3
;   global.probe = -1
push.i -1
pop.v.i global.probe
;   var frames = environment_get_variable("SAMPLE_GAME_FRAMES")
push.s "SAMPLE_GAME_FRAMES"
conv.s.v
call.i environment_get_variable, 1
pop.v.v local.frames
;   global.end_frame = frames == "" ? 600 : real(frames)
push.v local.frames
push.s ""
conv.s.v
set.v.v eq
bf else1
push.i 600
conv.i.v
b then2
else1:
push.v local.frames
call.i real, 1
then2:
pop.v.v global.end_frame
