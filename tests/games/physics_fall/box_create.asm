push.i 0
pop.v.i self.landed
push.i 1
pop.v.i self.tick
