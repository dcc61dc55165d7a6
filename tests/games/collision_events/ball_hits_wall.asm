; The solid wall: the ball stands at its previous position here; it turns back.
push.s "ball hits wall frame "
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
push.v self.hspeed
neg.v
pop.v.v self.hspeed
