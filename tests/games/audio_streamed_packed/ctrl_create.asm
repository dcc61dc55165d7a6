push.i 0
pop.v.i global.frames
push.i -1
pop.v.i global.voice
