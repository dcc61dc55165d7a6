; scr_depth(n): n calls deep, then 0 back up, each adding 1 (n).
push.v builtin.argument0
push.i 0
set.i.v gt
bf bottom
push.v builtin.argument0
push.i 1
sub.i.v
call.i scr_depth, 1
push.i 1
add.i.v
ret.v
bottom:
push.i 0
conv.i.v
ret.v
