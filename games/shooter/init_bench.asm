; The benchmark (bench/sample-games): no frame limit (a game speed that
; frames which draw never reach), the round as long as the run, and the
; end after the frames SAMPLE_GAME_FRAMES names (600 when it is not set).
;   global.speed = 10000
push.i 10000
pop.v.i global.speed
;   var frames = environment_get_variable("SAMPLE_GAME_FRAMES")
push.s "SAMPLE_GAME_FRAMES"
conv.s.v
call.i environment_get_variable, 1
pop.v.v local.frames
;   if (frames == "")
push.v local.frames
push.s ""
conv.s.v
set.v.v eq
bf else1
;       global.end_frame = 600
push.i 600
pop.v.i global.end_frame
b endif2
else1:
;   else
;       global.end_frame = real(frames)
push.v local.frames
call.i real, 1
pop.v.v global.end_frame
endif2:
;   global.round_frames = global.end_frame
push.v global.end_frame
pop.v.v global.round_frames
