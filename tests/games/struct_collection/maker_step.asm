; global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
; show_debug_message("frame " + string(global.frame) + " kept " + string(weak_ref_alive(global.wkept))
;                    + " gone " + string(weak_ref_alive(global.wgone)) + " last " + string(global.last))
push.s "frame "
conv.s.v
push.v global.frame
call.i string, 1
add.v.v
push.s " kept "
conv.s.v
add.v.v
push.v global.wkept
call.i weak_ref_alive, 1
call.i string, 1
add.v.v
push.s " gone "
conv.s.v
add.v.v
push.v global.wgone
call.i weak_ref_alive, 1
call.i string, 1
add.v.v
push.s " last "
conv.s.v
add.v.v
push.v global.last
call.i string, 1
add.v.v
push.s " kept "
conv.s.v
add.v.v
push.v global.kept
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; gc_collect() in the first frame: the step after it collects 0..3 at once
push.v global.frame
push.i 1
set.i.v eq
bf not_first
call.i gc_collect, 0
popz.v
not_first:
; In the second frame 1000 more, each with a string, from the pooled dead:
; repeat (1000) global.last = {a: global.made, b: "again"}; global.made += 1
push.v global.frame
push.i 2
set.i.v eq
bf not_second
push.i 1000
again:
push.s "again"
conv.s.v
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
bt again
popz.i
not_second:
push.v global.frame
push.i 4
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
