; A constructor that throws.
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.s "thrown by the constructor"
conv.s.v
call.i @@throw@@, 1
popz.v
leave:
