; The left edge of a board cell (cells are 44 pixels apart).
;   return 134 + (argument0 mod 3) * 44
push.i 134
push.v builtin.argument0
push.i 3
mod.i.v
push.i 44
mul.i.v
add.v.i
ret.v
