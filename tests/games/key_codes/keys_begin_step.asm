; Counts frames; the game ends in frame 64.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 64
set.i.v eq
bf not1
call.i game_end, 0
popz.v
not1:
