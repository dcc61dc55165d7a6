; The getter of the accessor member "twice": the receiver's base, doubled,
; so the value shows which struct the getter ran for. (Under the object
; model the script's code also runs once at start-up, for no struct: the
; base is undefined then, and so is the value.)
push.s "base"
conv.s.v
call.i @@This@@, 0
call.i variable_struct_get, 2
dup.v 0
push.v builtin.undefined
set.v.v eq
bt none
push.i 2
mul.i.v
ret.v
none:
ret.v
