; 20,000 structs alive at once, more than their pools' first pages hold
; (objects and member maps alike), made in frame 1 and made again in frame
; 3 (the first ones then die and the collector frees them); every frame
; reads every one back:
;   frame += 1;
;   if (frame == 1 || frame == 3) for (i = 0; i < 20000; i++) arr[i] = {a: i, b: i + frame};
;   sum = 0; for (i = 0; i < 20000; i++) sum += arr[i].a + arr[i].b;
;   show "frame " + frame + " sum " + sum + " last " + arr[19999]; after frame 5 game_end();
push.v self.frame
push.i 1
add.i.v
pop.v.v self.frame
push.v self.frame
push.i 1
set.i.v eq
bt fill
push.v self.frame
push.i 3
set.i.v eq
bf sum
fill:
push.i 0
pop.v.i self.i
fill_loop:
push.v self.i
push.i 20000
set.i.v lt
bf sum
push.v self.i
push.v self.frame
add.v.v
push.s "b"
conv.s.v
push.v self.i
push.s "a"
conv.s.v
call.i @@NewObject@@, 4
push.v self.i
conv.v.i
pop.v.v self.arr[]
push.v self.i
push.i 1
add.i.v
pop.v.v self.i
b fill_loop
sum:
push.i 0
pop.v.i self.sum
push.i 0
pop.v.i self.i
sum_loop:
push.v self.i
push.i 20000
set.i.v lt
bf show
push.v self.sum
push.v self.i
conv.v.i
push.v self.arr[]
push.v stacktop.a
add.v.v
push.v self.i
conv.v.i
push.v self.arr[]
push.v stacktop.b
add.v.v
pop.v.v self.sum
push.v self.i
push.i 1
add.i.v
pop.v.v self.i
b sum_loop
show:
push.s "frame "
conv.s.v
push.v self.frame
call.i string, 1
add.v.v
push.s " sum "
conv.s.v
add.v.v
push.v self.sum
call.i string, 1
add.v.v
push.s " last "
conv.s.v
add.v.v
push.i 19999
push.v self.arr[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.frame
push.i 5
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
