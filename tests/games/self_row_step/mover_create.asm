; Starts three steps before the wrap.
push.i 1277
pop.v.i self.x
push.i 0
pop.v.i global.frames
