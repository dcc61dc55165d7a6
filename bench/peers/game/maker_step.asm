; obj_maker's step: global.count short-lived structs a frame, each kept in a
; member until the next replaces it.   repeat (global.count) last = {a: 1, b: 2};
push.v global.count
conv.v.i
loop:
push.i 2
conv.i.v
push.s "b"
conv.s.v
push.i 1
conv.i.v
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v self.last
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt loop
popz.i
