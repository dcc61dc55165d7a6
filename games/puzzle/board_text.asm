; The board as the player sees it, row by row: "1 2 3 / 4 _ 6 / 7 5 8".
;   var s = ""
push.s ""
conv.s.v
pop.v.v local.s
;   for (var i = 0; i < 9; i += 1) {
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.i 9
set.i.v lt
bf done3
;       if (i > 0)
push.v local.i
push.i 0
set.i.v gt
bf else4
;           s += i mod 3 == 0 ? " / " : " "
push.v local.s
push.v local.i
push.i 3
mod.i.v
push.i 0
set.i.v eq
bf else5
push.s " / "
conv.s.v
b then6
else5:
push.s " "
conv.s.v
then6:
add.v.v
pop.v.v local.s
else4:
;       s += global.board[i] == 0 ? "_" : string(global.board[i])
push.v local.s
push.v local.i
conv.v.i
push.v global.board[]
push.i 0
set.i.v eq
bf else7
push.s "_"
conv.s.v
b then8
else7:
push.v local.i
conv.v.i
push.v global.board[]
call.i string, 1
then8:
add.v.v
pop.v.v local.s
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done3:
;   return s
push.v local.s
ret.v
