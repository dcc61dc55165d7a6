; Prints the position and motion the last motion pass left; ends after the
; fourth frame.
push.s "x "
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
push.s " vspeed "
conv.s.v
add.v.v
push.v self.vspeed
call.i string, 1
add.v.v
push.s " direction "
conv.s.v
add.v.v
push.v self.direction
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 4
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
