; shared(): s = "ab"; t = s; s += "x"; s += "y"; shows s and t, returns
; string_length(t) * 100 + string_length(s): appending to a string another
; local shares leaves that one as it was.
push.s "ab"
pop.v.s local.s
push.l.v local.s
pop.v.v local.t
push.l.v local.s
push.s "x"
add.s.v
pop.v.v local.s
push.l.v local.s
push.s "y"
add.s.v
pop.v.v local.s
push.l.v local.s
call.i show_debug_message, 1
popz.v
push.l.v local.t
call.i show_debug_message, 1
popz.v
push.l.v local.t
call.i string_length, 1
push.i 100
mul.i.v
push.l.v local.s
call.i string_length, 1
add.v.v
ret.v
