;   global.crates += 1; n = global.crates; landed = 0
push.v global.crates
push.i 1
add.i.v
pop.v.v global.crates
push.v global.crates
pop.v.v self.n
push.i 0
pop.v.i self.landed
