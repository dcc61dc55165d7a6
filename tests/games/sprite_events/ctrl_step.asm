; Counts frames and ends the game after the sixth.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.s "frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.frames
push.i 6
set.i.v eq
bf done
call.i game_end, 0
popz.v
done:
