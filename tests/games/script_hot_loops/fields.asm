; fields(n): var p = {x: 0, y: 0}; repeat (n) { p.x = p.x + 1; p.y = p.y + p.x } return p.y
push.i 0
conv.i.v
push.s "y"
conv.s.v
push.i 0
conv.i.v
push.s "x"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v local.p
push.v builtin.argument0
conv.v.i
loop:
push.l.v local.p
push.v stacktop.x
push.i 1
add.i.v
push.l.v local.p
pop.v.v stacktop.x
push.l.v local.p
push.v stacktop.y
push.l.v local.p
push.v stacktop.x
add.v.v
push.l.v local.p
pop.v.v stacktop.y
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt loop
popz.i
push.l.v local.p
push.v stacktop.y
ret.v
