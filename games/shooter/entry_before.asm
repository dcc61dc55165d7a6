; The table's order, best first: more points, then fewer kills.
;   if (argument0.points != argument1.points)
push.v builtin.argument0
push.v stacktop.points
push.v builtin.argument1
push.v stacktop.points
set.v.v ne
bf else1
;       return argument1.points - argument0.points
push.v builtin.argument1
push.v stacktop.points
push.v builtin.argument0
push.v stacktop.points
sub.v.v
ret.v
else1:
;   return argument0.kills - argument1.kills
push.v builtin.argument0
push.v stacktop.kills
push.v builtin.argument1
push.v stacktop.kills
sub.v.v
ret.v
