; The cell of the gap.
;   for (var i = 0; i < 9; i += 1) {
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.i 9
set.i.v lt
bf done3
;       if (global.board[i] == 0)
push.v local.i
conv.v.i
push.v global.board[]
push.i 0
set.i.v eq
bf else4
;           return i
push.v local.i
ret.v
else4:
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done3:
;   return -1
push.i -1
conv.i.v
ret.v
