; The sequence's create override: runs once when its element becomes live.
push.s "sequence create"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
ret.v
