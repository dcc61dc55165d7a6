; Ten seconds at most.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 600
set.i.v lt
bt carry_on
push.s "timed out waiting for the client"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
