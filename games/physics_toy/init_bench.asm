; The benchmark (bench/sample-games): no frame limit (a game speed that
; frames which draw never reach) and the end after the frames
; SAMPLE_GAME_FRAMES names (600 when it is not set).
;   var frames = environment_get_variable("SAMPLE_GAME_FRAMES")
;   ds_map_replace(global.settings, "speed", 10000)
;   ds_map_replace(global.settings, "end", frames == "" ? 600 : real(frames))
push.s "SAMPLE_GAME_FRAMES"
conv.s.v
call.i environment_get_variable, 1
pop.v.v local.frames
push.i 10000
conv.i.v
push.s "speed"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.v local.frames
push.s ""
conv.s.v
set.v.v eq
bf given
push.i 600
conv.i.v
b chosen
given:
push.v local.frames
call.i real, 1
chosen:
push.s "end"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
