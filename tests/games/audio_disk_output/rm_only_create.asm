push.i 0
conv.i.v
pop.v.v global.frames
push.i 0
conv.i.v
pop.v.v global.played
