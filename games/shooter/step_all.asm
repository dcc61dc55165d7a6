; step_all(list): steps every struct of the list and returns a new list of
; those still going, grown by appending.
;   var list = argument0
push.v builtin.argument0
pop.v.v local.list
;   var keep = []
call.i @@NewZSLArray@@, 0
pop.v.v local.keep
;   var n = array_length(list)
push.v local.list
call.i array_length, 1
pop.v.v local.n
;   for (var i = 0; i < n; i++)
push.i 0
pop.v.i local.i
for1:
push.v local.i
push.v local.n
set.v.v lt
bf done3
;       var s = list[i]
push.v local.i
conv.v.i
push.v local.list[]
pop.v.v local.s
;       if (s.step())
push.v local.s
push.v local.s
push.v stacktop.step
call.v 0
conv.v.b
bf else4
;           keep[array_length(keep)] = s
push.v local.s
push.v local.keep
call.i array_length, 1
conv.v.i
pop.v.v local.keep[]
else4:
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for1
done3:
;   return keep
push.v local.keep
ret.v
