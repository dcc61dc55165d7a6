; Says x and y after each step.
push.s "scaler x "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
push.s " y "
conv.s.v
add.v.v
push.v self.y
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
