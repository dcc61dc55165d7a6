; Where the box ended every fifth frame, after the physics step wrote it
; back.
push.v self.tick
push.i 1
sub.i.v
pop.v.v self.tick
push.v self.tick
push.i 0
set.i.v gt
bt skip
push.i 5
pop.v.i self.tick
push.s "box frame "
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
push.s " y "
conv.s.v
add.v.v
push.v self.y
call.i string, 1
add.v.v
push.s " angle "
conv.s.v
add.v.v
push.v self.image_angle
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
skip:
