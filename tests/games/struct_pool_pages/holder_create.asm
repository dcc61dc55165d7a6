; frame = 0;
push.i 0
conv.i.v
pop.v.v self.frame
