; global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
; repeat (500) global.last = {a: [global.frame, "s"], b: global.kept};
push.i 500
loop:
push.v global.kept
push.s "b"
conv.s.v
push.s "s"
conv.s.v
push.v global.frame
call.i @@NewZSLArray@@, 2
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v global.last
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt loop
popz.i
; gc_collect(): the 499 structs replaced, their arrays, die now
call.i gc_collect, 0
popz.v
; show_debug_message("frame " + string(global.frame) + " last " + string(global.last)
;                    + " kept " + string(global.kept))
push.s "frame "
conv.s.v
push.v global.frame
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
push.v global.frame
push.i 3
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
