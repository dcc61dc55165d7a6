; Counts frames; at the third saves what the window shows and ends the game.
push.v global.frames
push.i 1
conv.i.v
add.v.v
pop.v.v global.frames
push.v global.frames
push.i 3
set.i.v lt
bt carry_on
push.s "draws.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
