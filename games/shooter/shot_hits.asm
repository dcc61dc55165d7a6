; Shot.hits(x, y): whether the shot is within 8 pixels of the place.
;   return abs(px - argument0) < 8 && abs(py - argument1) < 8
push.v self.px
push.v builtin.argument0
sub.v.v
call.i abs, 1
push.i 8
set.i.v lt
bf no1
push.v self.py
push.v builtin.argument1
sub.v.v
call.i abs, 1
push.i 8
set.i.v lt
bf no1
push.i 1
conv.i.b
b yes2
no1:
push.i 0
conv.i.b
yes2:
conv.b.v
ret.v
