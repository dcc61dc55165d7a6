; return argument0
push.v builtin.argument0
ret.v
