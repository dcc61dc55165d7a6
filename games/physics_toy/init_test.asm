; The test's run (games.physics_toy, on the keys of playback): the frames of
; the three pictures it compares and the frame it ends in.
;   ds_map_replace(global.settings, "shot1", 100); ds_map_replace(global.settings, "shot2", 200)
;   ds_map_replace(global.settings, "shot3", 360); ds_map_replace(global.settings, "end", 600)
push.i 100
conv.i.v
push.s "shot1"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 200
conv.i.v
push.s "shot2"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 360
conv.i.v
push.s "shot3"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 600
conv.i.v
push.s "end"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
