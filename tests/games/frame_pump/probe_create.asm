; global.frame = 0
push.i 0
pop.v.i global.frame
