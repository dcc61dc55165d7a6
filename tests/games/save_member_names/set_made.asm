; set_made(id, n, value): the member "made_<n>" of instance id, a name made
; at run time, gets the value.
push.v builtin.argument2
push.s "made_"
conv.s.v
push.v builtin.argument1
call.i string, 1
add.v.v
push.v builtin.argument0
call.i variable_instance_set, 3
popz.v
