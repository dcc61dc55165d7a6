; Counts frames and ends the game at the fourth.
push.v global.frames
push.i 1
conv.i.v
add.v.v
pop.v.v global.frames
push.v global.frames
push.i 4
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
