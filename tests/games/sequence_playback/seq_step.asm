; The sequence's step override, called with the sequence instance as self.
push.s "sequence step at "
conv.s.v
push.v self.headPosition
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
ret.v
