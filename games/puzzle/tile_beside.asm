; The cell of the tile that a slide in direction argument1 moves into the
; gap at cell argument0; -1 when no tile lies on that side of the gap.
;   var gap = argument0
push.v builtin.argument0
pop.v.v local.gap
;   var dir = argument1
push.v builtin.argument1
pop.v.v local.dir
;   if (dir == "left" && gap mod 3 < 2)
push.v local.dir
push.s "left"
conv.s.v
set.v.v eq
bf else1
push.v local.gap
push.i 3
mod.i.v
push.i 2
set.i.v lt
bf else1
;       return gap + 1
push.v local.gap
push.i 1
add.i.v
ret.v
else1:
;   if (dir == "right" && gap mod 3 > 0)
push.v local.dir
push.s "right"
conv.s.v
set.v.v eq
bf else2
push.v local.gap
push.i 3
mod.i.v
push.i 0
set.i.v gt
bf else2
;       return gap - 1
push.v local.gap
push.i 1
sub.i.v
ret.v
else2:
;   if (dir == "up" && gap < 6)
push.v local.dir
push.s "up"
conv.s.v
set.v.v eq
bf else3
push.v local.gap
push.i 6
set.i.v lt
bf else3
;       return gap + 3
push.v local.gap
push.i 3
add.i.v
ret.v
else3:
;   if (dir == "down" && gap > 2)
push.v local.dir
push.s "down"
conv.s.v
set.v.v eq
bf else4
push.v local.gap
push.i 2
set.i.v gt
bf else4
;       return gap - 3
push.v local.gap
push.i 3
sub.i.v
ret.v
else4:
;   return -1
push.i -1
conv.i.v
ret.v
