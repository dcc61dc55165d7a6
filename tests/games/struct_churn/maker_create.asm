; frame = 0; total = 0;
push.i 0
conv.i.v
pop.v.v self.frame
push.i 0
conv.i.v
pop.v.v self.total
