push.i 0
pop.v.i self.frames
push.i 0
conv.i.v
pop.v.v global.updates
