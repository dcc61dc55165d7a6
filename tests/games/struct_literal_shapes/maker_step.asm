; Struct literals of one site each, made again and again while the
; collector frees the ones before:
;   repeat (200) {
;     last = {a: frame, b: "s", c: 3, d: 4, e: 5, f: 6, g: 7};   (a map past its first size)
;     global.g = {x: 1, a: 2, a: 3};                              (a repeated name)
;     over = {inner: last, k: 1};                                 (over a string, then a struct)
;   }
;   frame += 1;
;   if (frame == 20) { show each as JSON and last's names; game_end(); }
push.i 200
loop:
push.i 7
conv.i.v
push.s "g"
conv.s.v
push.i 6
conv.i.v
push.s "f"
conv.s.v
push.i 5
conv.i.v
push.s "e"
conv.s.v
push.i 4
conv.i.v
push.s "d"
conv.s.v
push.i 3
conv.i.v
push.s "c"
conv.s.v
push.s "s"
conv.s.v
push.s "b"
conv.s.v
push.v self.frame
push.s "a"
conv.s.v
call.i @@NewObject@@, 14
pop.v.v self.last
push.i 3
conv.i.v
push.s "a"
conv.s.v
push.i 2
conv.i.v
push.s "a"
conv.s.v
push.i 1
conv.i.v
push.s "x"
conv.s.v
call.i @@NewObject@@, 6
pop.v.v global.g
push.i 1
conv.i.v
push.s "k"
conv.s.v
push.v self.last
push.s "inner"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v self.over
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
push.i 20
conv.i.v
set.v.v eq
bf done
push.v self.last
call.i json_stringify, 1
call.i show_debug_message, 1
popz.v
push.v global.g
call.i json_stringify, 1
call.i show_debug_message, 1
popz.v
push.v self.over
call.i json_stringify, 1
call.i show_debug_message, 1
popz.v
push.v self.last
call.i variable_struct_get_names, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
done:
