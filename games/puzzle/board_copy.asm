; A board of its own, cell by cell.
;   var a = argument0
push.v builtin.argument0
pop.v.v local.a
;   var b = []
call.i @@NewZSLArray@@, 0
pop.v.v local.b
;   for (var i = 0; i < 9; i += 1) {
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.i 9
set.i.v lt
bf done3
;       b[i] = a[i]
push.v local.i
conv.v.i
push.v local.a[]
push.v local.i
conv.v.i
pop.v.v local.b[]
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done3:
;   return b
push.v local.b
ret.v
