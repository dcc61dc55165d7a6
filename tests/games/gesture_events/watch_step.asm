; Ends the game after 40 frames.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 40
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
