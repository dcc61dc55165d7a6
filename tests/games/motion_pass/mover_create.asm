; Starts at x 10 moving right by 2 a frame; gravity 0.5 pulls it down.
push.i 10
pop.v.i self.x
push.i 2
pop.v.i self.hspeed
push.d 0.5
pop.v.d self.gravity
push.i 0
pop.v.i global.frames
