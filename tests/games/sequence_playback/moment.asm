; The moment keyframe's function; self is the sequence instance.
push.s "moment at "
conv.s.v
push.v self.headPosition
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
ret.v
