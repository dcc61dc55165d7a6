; The measure and its sizes, from the environment run-peers sets:
; PEER_MEASURE (empty, instances, sprites, rects, particles, structs, load),
; PEER_COUNT (instances, sprites, rectangles, particles or structs a frame),
; PEER_FPS (the game speed), PEER_FRAMES (frames run; particle updates timed)
; and PEER_WARM (frames before the timing starts).
push.s "PEER_MEASURE"
conv.s.v
call.i environment_get_variable, 1
pop.v.v global.measure
push.s "PEER_COUNT"
conv.s.v
call.i environment_get_variable, 1
call.i real, 1
pop.v.v global.count
push.s "PEER_FPS"
conv.s.v
call.i environment_get_variable, 1
call.i real, 1
pop.v.v global.fps
push.s "PEER_FRAMES"
conv.s.v
call.i environment_get_variable, 1
call.i real, 1
pop.v.v global.frames
push.s "PEER_WARM"
conv.s.v
call.i environment_get_variable, 1
call.i real, 1
pop.v.v global.warm
push.i 0
pop.v.i global.frame
