; A callback that divides by zero.
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.i 1
push.i 0
div.i.i
conv.i.v
ret.v
leave:
