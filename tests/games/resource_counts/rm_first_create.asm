; debug_event("ResourceCounts") with three rooms and one timeline loaded.
push.s "ResourceCounts"
conv.s.v
call.i debug_event, 1
popz.v
call.i game_end, 0
popz.v
