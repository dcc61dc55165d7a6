; layouts(n): two structs whose maps hold x and y at different places, read
; and written by the same instructions in turn:
; p = {x: 1, y: 0}; q = {a..f: 0, x: 10, y: 0}; total = 0
; for (k = 0; k < n; k++) { r = k & 1 ? q : p; total += r.x; r.y = r.y + 1 }
; return total * 1000 + p.y + q.y
push.i 0
conv.i.v
push.s "y"
conv.s.v
push.i 1
conv.i.v
push.s "x"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v local.p
push.i 0
conv.i.v
push.s "y"
conv.s.v
push.i 10
conv.i.v
push.s "x"
conv.s.v
push.i 0
conv.i.v
push.s "f"
conv.s.v
push.i 0
conv.i.v
push.s "e"
conv.s.v
push.i 0
conv.i.v
push.s "d"
conv.s.v
push.i 0
conv.i.v
push.s "c"
conv.s.v
push.i 0
conv.i.v
push.s "b"
conv.s.v
push.i 0
conv.i.v
push.s "a"
conv.s.v
call.i @@NewObject@@, 16
pop.v.v local.q
push.i 0
conv.i.v
pop.v.v local.total
push.i 0
conv.i.v
pop.v.v local.k
b test
loop:
push.l.v local.k
push.i 1
conv.i.v
and.v.v
conv.v.b
bf use_p
push.l.v local.q
b chosen
use_p:
push.l.v local.p
chosen:
pop.v.v local.r
push.l.v local.total
push.l.v local.r
push.v stacktop.x
add.v.v
pop.v.v local.total
push.l.v local.r
push.v stacktop.y
push.i 1
add.i.v
push.l.v local.r
pop.v.v stacktop.y
push.l.v local.k
push.i 1
add.i.v
pop.v.v local.k
test:
push.l.v local.k
push.v builtin.argument0
set.v.v lt
bt loop
push.l.v local.total
push.i 1000
mul.i.v
push.l.v local.p
push.v stacktop.y
add.v.v
push.l.v local.q
push.v stacktop.y
add.v.v
ret.v
