; fib(n) as a method of a struct that calls itself through its own member:
; if n < 2 return n; return self.fib(n - 1) + self.fib(n - 2)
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
push.i -1
conv.i.v
push.v self.fib
call.v 1
push.v builtin.argument0
push.i 2
sub.i.v
push.i -1
conv.i.v
push.v self.fib
call.v 1
add.v.v
ret.v
