; The top edge of a board cell.
;   return 80 + (argument0 div 3) * 44
push.i 80
push.v builtin.argument0
push.i 3
rem.i.v
push.i 44
mul.i.v
add.v.i
ret.v
