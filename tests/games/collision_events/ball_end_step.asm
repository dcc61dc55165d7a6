; Where the ball ended the frame, after the collision pass.
push.s "ball frame "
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
push.s " hspeed "
conv.s.v
add.v.v
push.v self.hspeed
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
