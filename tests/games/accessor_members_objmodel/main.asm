; Under the object model, a struct member that is an accessor (what
; Object.defineProperty makes) reads as its getter's value, whatever form
; the read takes: o.name, o[$ "name"], variable_struct_get, an index into
; the value, and in a loop of the same read (the reads' inline caches).
; o = {base: 5}
push.i 5
conv.i.v
push.s "base"
conv.s.v
call.i @@NewObject@@, 2
pop.v.v local.o
; Object.defineProperty(o, "answer", { get: method(undefined, answer) })
push.i 100001
conv.i.v
push.v builtin.undefined
call.i method, 2
push.s "get"
conv.s.v
call.i @@NewObject@@, 2
push.s "answer"
conv.s.v
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.defineProperty
call.v 3
popz.v
; Object.defineProperty(o, "twice", { get: method(undefined, twice) })
push.i 100002
conv.i.v
push.v builtin.undefined
call.i method, 2
push.s "get"
conv.s.v
call.i @@NewObject@@, 2
push.s "twice"
conv.s.v
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.defineProperty
call.v 3
popz.v
; Object.defineProperty(o, "list", { get: method(undefined, three) })
push.i 100003
conv.i.v
push.v builtin.undefined
call.i method, 2
push.s "get"
conv.s.v
call.i @@NewObject@@, 2
push.s "list"
conv.s.v
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.defineProperty
call.v 3
popz.v
push.v local.o
push.v stacktop.answer
push.s "o.answer"
conv.s.v
call.i say, 2
popz.v
push.v local.o
push.v stacktop.twice
push.s "o.twice"
conv.s.v
call.i say, 2
popz.v
push.s "answer"
conv.s.v
push.v local.o
push.v keyed.answer
push.s "o[$ answer]"
conv.s.v
call.i say, 2
popz.v
push.s "twice"
conv.s.v
push.v local.o
call.i variable_struct_get, 2
push.s "variable_struct_get(o, twice)"
conv.s.v
call.i say, 2
popz.v
push.v local.o
push.i 1
push.v stacktop.list[]
push.s "o.list[1]"
conv.s.v
call.i say, 2
popz.v
; p = {base: 8} shares the getter through its own accessor member: the
; same read instruction gives each receiver its own value.
push.i 8
conv.i.v
push.s "base"
conv.s.v
call.i @@NewObject@@, 2
pop.v.v local.p
; Object.defineProperty(o, "twice", { get: method(undefined, twice) })
push.i 100002
conv.i.v
push.v builtin.undefined
call.i method, 2
push.s "get"
conv.s.v
call.i @@NewObject@@, 2
push.s "twice"
conv.s.v
push.v local.p
push.v global.Object
push.v global.Object
push.v stacktop.defineProperty
call.v 3
popz.v
; total = 0; for (k = 0; k < 4; k++) total += (k & 1 ? p : o).twice
push.i 0
conv.i.v
pop.v.v local.total
push.i 0
conv.i.v
pop.v.v local.k
loop:
push.l.v local.k
push.i 1
conv.i.v
and.v.v
conv.v.b
bf use_o
push.l.v local.p
b read
use_o:
push.l.v local.o
read:
push.v stacktop.twice
push.l.v local.total
add.v.v
pop.v.v local.total
push.l.v local.k
push.i 1
add.i.v
pop.v.v local.k
push.l.v local.k
push.i 4
set.i.v lt
bt loop
push.l.v local.total
push.s "total over o, p, o, p"
conv.s.v
call.i say, 2
popz.v
call.i game_end, 0
popz.v
