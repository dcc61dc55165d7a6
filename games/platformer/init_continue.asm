; The test's second run (rerun): the game saved by the first run goes on in
; a new process, played with a gamepad (the event script rerun_events plugs
; it in and works it); a picture at frame 150 and the end at frame 200.
;   ds_map_replace(global.settings, "continue", 1); ds_map_replace(global.settings, "shot4", 150)
;   ds_map_replace(global.settings, "end", 200)
push.i 1
conv.i.v
push.s "continue"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 150
conv.i.v
push.s "shot4"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
push.i 200
conv.i.v
push.s "end"
conv.s.v
push.v global.settings
call.i ds_map_replace, 3
popz.v
