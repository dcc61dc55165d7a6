; frame = 0; over = "a string first";
push.i 0
conv.i.v
pop.v.v self.frame
push.s "a string first"
conv.s.v
pop.v.v self.over
