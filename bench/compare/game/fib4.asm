; The same recursion passing four arguments (n and three passengers).
push.v builtin.argument0
push.i 2
set.i.v lt
bf recurse
push.v builtin.argument0
ret.v
recurse:
push.v builtin.argument3
push.v builtin.argument2
push.v builtin.argument1
push.v builtin.argument0
push.i 1
sub.i.v
call.i fib4, 4
push.v builtin.argument3
push.v builtin.argument2
push.v builtin.argument1
push.v builtin.argument0
push.i 2
sub.i.v
call.i fib4, 4
add.v.v
ret.v
