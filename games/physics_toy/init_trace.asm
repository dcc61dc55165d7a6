; The trace (after the test's settings): the bodies' places every frame,
; for fitting the replayed keys (playback) to the motion.
;   ds_map_replace(global.settings, "trace", 1)
push.i 1
conv.i.v
push.s "trace"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
