; Says x after each step; ends after the fifth frame.
push.s "plain x "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 5
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
