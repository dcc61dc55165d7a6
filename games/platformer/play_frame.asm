; The frames played since the start, which a loaded game does not bring
; back (the session map is no part of a saved game).
;   return ds_map_find_value(global.session, "frames")
push.s "frames"
conv.s.v
push.v global.session
call.i ds_map_find_value, 2
ret.v
