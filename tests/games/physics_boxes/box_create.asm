;   n = global.boxes; landed = 0
push.v global.boxes
pop.v.v self.n
push.i 0
pop.v.i self.landed
