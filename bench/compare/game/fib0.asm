; The same recursion with no arguments: n lives in a global.
; fib0(): if global.n < 2 return global.n; global.n -= 1; a = fib0(); global.n -= 1; b = fib0(); global.n += 2; return a + b
push.v global.n
push.i 2
set.i.v lt
bf recurse
push.v global.n
ret.v
recurse:
push.v global.n
push.i 1
sub.i.v
pop.v.v global.n
call.i fib0, 0
push.v global.n
push.i 1
sub.i.v
pop.v.v global.n
call.i fib0, 0
add.v.v
push.v global.n
push.i 2
add.i.v
pop.v.v global.n
ret.v
