; The board in order, the gap in the bottom right corner.
;   return [1, 2, 3, 4, 5, 6, 7, 8, 0]
push.i 0
conv.i.v
push.i 8
conv.i.v
push.i 7
conv.i.v
push.i 6
conv.i.v
push.i 5
conv.i.v
push.i 4
conv.i.v
push.i 3
conv.i.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i @@NewZSLArray@@, 9
ret.v
