; Short-lived structs, each kept in a member of self until the next replaces
; it, while the collector frees the ones before:
;   repeat (500) { last = {a: frame, b: "churn"}; total = total + last.a; }
;   frame += 1;
;   if (frame == 30) { show total, last and its members; game_end(); }
push.i 500
loop:
push.s "churn"
conv.s.v
push.s "b"
conv.s.v
push.v self.frame
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v self.last
push.v self.total
push.v self.last
push.v stacktop.a
add.v.v
pop.v.v self.total
push.i 1
sub.i.i
dup.i 0
push.i 0
set.i.i gt
bt loop
popz.i
push.v self.frame
push.i 1
conv.i.v
add.v.v
pop.v.v self.frame
push.v self.frame
push.i 30
conv.i.v
set.v.v eq
bf done
push.s "total: "
conv.s.v
push.v self.total
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "last: "
conv.s.v
push.v self.last
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.last
push.v stacktop.b
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
done:
