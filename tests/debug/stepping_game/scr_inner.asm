push.s "inside"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 5
conv.i.v
ret.v
