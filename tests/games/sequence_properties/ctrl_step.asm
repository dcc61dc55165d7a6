; Ends the game after the third frame.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 3
set.i.v eq
bf done
call.i game_end, 0
popz.v
done:
