; A comparator whose call chain throws 30 calls below it.
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.i 30
conv.i.v
call.i deep, 1
ret.v
leave:
