push.i 0
pop.v.i global.frames
