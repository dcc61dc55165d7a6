; Counts frames; ends the game in frame 181, once the reports of frame 180
; are out.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 181
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
