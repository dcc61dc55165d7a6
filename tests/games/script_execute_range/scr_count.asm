; return argument_count
push.v builtin.argument_count
ret.v
