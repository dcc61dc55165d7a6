; Frame counter.
push.i 0
conv.i.v
pop.v.v global.frames
