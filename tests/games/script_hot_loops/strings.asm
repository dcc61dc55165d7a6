; strings(n): var total = 0; repeat (n) { var s = ""; repeat (50) s = s + "x"; total += string_length(s) } return total
push.i 0
pop.v.i local.total
push.v builtin.argument0
conv.v.i
outer:
push.s ""
pop.v.s local.s
push.i 50
inner:
push.l.v local.s
push.s "x"
add.s.v
pop.v.v local.s
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt inner
popz.i
push.l.v local.total
push.l.v local.s
call.i string_length, 1
add.v.v
pop.v.v local.total
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt outer
popz.i
push.l.v local.total
ret.v
