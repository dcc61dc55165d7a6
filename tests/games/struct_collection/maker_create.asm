; Structs the collector frees on its thread while others live on:
; global.kept = {a: 1, b: "held"}; global.wkept = weak_ref_create(global.kept)
push.s "held"
conv.s.v
push.s "b"
conv.s.v
push.i 1
conv.i.v
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v global.kept
push.v global.kept
call.i weak_ref_create, 1
pop.v.v global.wkept
; global.wgone = weak_ref_create({a: 2, b: "gone"}): nothing else holds it
push.s "gone"
conv.s.v
push.s "b"
conv.s.v
push.i 2
conv.i.v
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
call.i weak_ref_create, 1
pop.v.v global.wgone
; repeat (1000) global.last = {a: global.made, b: 2}; global.made += 1
push.i 0
pop.v.i global.made
push.i 1000
loop:
push.i 2
conv.i.v
push.s "b"
conv.s.v
push.v global.made
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v global.last
push.v global.made
push.i 1
add.i.v
pop.v.v global.made
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt loop
popz.i
push.i 0
pop.v.i global.frame
