; Moves right by 1 a frame while it is active.
push.i 1
pop.v.i self.hspeed
