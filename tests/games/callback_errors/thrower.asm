; A callback that counts its calls in global.calls and throws.
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.v global.calls
push.i 1
conv.i.v
add.v.v
pop.v.v global.calls
push.s "thrown by the callback"
conv.s.v
call.i @@throw@@, 1
popz.v
leave:
