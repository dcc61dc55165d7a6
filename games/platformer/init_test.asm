; The test's run (games.platformer, on the keys of playback): the frames of
; the three pictures it compares and the frame it ends in.
;   ds_map_replace(global.settings, "shot1", 140); ds_map_replace(global.settings, "shot2", 450)
;   ds_map_replace(global.settings, "shot3", 260); ds_map_replace(global.settings, "end", 680)
push.i 140
conv.i.v
push.s "shot1"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 450
conv.i.v
push.s "shot2"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 260
conv.i.v
push.s "shot3"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 680
conv.i.v
push.s "end"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
