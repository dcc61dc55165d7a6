; deep(n): n calls down, the last one throws.
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.v builtin.argument0
push.i 0
conv.i.v
set.v.v le
bf down
push.s "thrown 30 calls deep"
conv.s.v
call.i @@throw@@, 1
popz.v
exit.i
down:
push.v builtin.argument0
push.i 1
conv.i.v
sub.v.v
call.i deep, 1
ret.v
leave:
