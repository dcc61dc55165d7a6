; Asks for the saved game: it comes back at the start of the next frame,
; when the session map says it was asked for.
;   game_load("platformer.sav"); ds_map_replace(global.session, "loaded", true); report("load asked", "")
push.s "platformer.sav"
conv.s.v
call.i game_load, 1
popz.v
push.i 1
conv.i.v
push.s "loaded"
conv.s.v
push.v global.session
call.i ds_map_replace, 3
popz.v
push.s ""
conv.s.v
push.s "load asked"
conv.s.v
call.i report, 2
popz.v
