; Prints the pair, the frame and where self stands.
push.s "a meets b frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " x "
conv.s.v
add.v.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
