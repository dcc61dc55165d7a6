push.i 0
pop.v.i self.frames
