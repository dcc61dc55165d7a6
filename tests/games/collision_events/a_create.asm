push.i 8
pop.v.i self.hspeed
