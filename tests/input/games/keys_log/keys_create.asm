; frames = 0
push.i 0
pop.v.i global.frames
