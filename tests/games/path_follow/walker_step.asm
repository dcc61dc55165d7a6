; Prints the position and path position: the step event sees what the
; previous frame's motion pass left. The last segment slows to half speed.
; Ends after the ninth frame.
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
push.s " at "
conv.s.v
add.v.v
push.v self.path_position
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 9
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
