push.i 0
pop.v.i global.frames
push.i 0
pop.v.i global.boxes
