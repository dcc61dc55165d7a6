; arrays(n, grown): var a = grown ? [] : array_create(n);
; for (var i = 0; i < n; i++) a[i] = i;
; var sum = 0; for (i = 0; i < n; i++) sum += a[i]; return sum
push.v builtin.argument1
conv.v.b
bf made
call.i @@NewZSLArray@@, 0
pop.v.v local.a
b fill
made:
push.v builtin.argument0
call.i array_create, 1
pop.v.v local.a
fill:
push.i 0
pop.v.i local.i
b fill_test
fill_loop:
push.l.v local.i
push.l.v local.i
conv.v.i
pop.v.v local.a[]
push.l.v local.i
push.i 1
add.i.v
pop.v.v local.i
fill_test:
push.l.v local.i
push.v builtin.argument0
set.v.v lt
bt fill_loop
push.i 0
pop.v.i local.sum
push.i 0
pop.v.i local.i
b sum_test
sum_loop:
push.l.v local.sum
push.l.v local.i
conv.v.i
push.v local.a[]
add.v.v
pop.v.v local.sum
push.l.v local.i
push.i 1
add.i.v
pop.v.v local.i
sum_test:
push.l.v local.i
push.v builtin.argument0
set.v.v lt
bt sum_loop
push.l.v local.sum
ret.v
