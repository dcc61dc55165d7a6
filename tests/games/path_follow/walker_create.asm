; path_start(1, 5, 0, true): follows pth_corner at 5 a frame from its first
; point (absolute), stopping at the end.
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 5
conv.i.v
push.i 1
conv.i.v
call.i path_start, 4
popz.v
push.i 0
pop.v.i global.frames
