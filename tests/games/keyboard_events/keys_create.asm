; Counts frames: a game that never sees its keys ends by itself.
push.i 0
pop.v.i global.frames
