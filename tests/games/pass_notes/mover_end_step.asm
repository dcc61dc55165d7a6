; Prints the frame and where the motion pass left it.
push.s "mover f"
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
