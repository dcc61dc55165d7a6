; Counts frames and ends the game at the third.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 3
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
