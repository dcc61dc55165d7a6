; fib(n): if n < 2 return n; return fib(n - 1) + fib(n - 2)
push.v builtin.argument0
push.i 2
set.i.v lt
bf recurse
push.v builtin.argument0
ret.v
recurse:
push.v builtin.argument0
push.i 1
sub.i.v
call.i fib, 1
push.v builtin.argument0
push.i 2
sub.i.v
call.i fib, 1
add.v.v
ret.v
