push.i 3
pop.v.i self.hspeed
