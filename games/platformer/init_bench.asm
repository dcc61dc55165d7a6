; The benchmark (bench/sample-games): no frame limit (a game speed that
; frames which draw never reach) and the end after the frames
; SAMPLE_GAME_FRAMES names (600 when it is not set).
;   global.speed = 10000
;   var frames = environment_get_variable("SAMPLE_GAME_FRAMES")
;   global.end_frame = frames == "" ? 600 : real(frames)
push.i 10000
pop.v.i global.speed
push.s "SAMPLE_GAME_FRAMES"
conv.s.v
call.i environment_get_variable, 1
pop.v.v local.frames
push.v local.frames
push.s ""
conv.s.v
set.v.v eq
bf given
push.i 600
pop.v.i global.end_frame
exit.i
given:
push.v local.frames
call.i real, 1
pop.v.v global.end_frame
