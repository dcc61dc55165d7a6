; Counts frames and says so while a dialog is open: the game goes on.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 2
set.i.v eq
bf not1
push.s "frame 2 runs with the question open; answers so far "
conv.s.v
push.v global.answers
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
not1:
push.v global.frames
push.i 14
set.i.v eq
bf not2
push.s "frame 14 runs with the message open; answers so far "
conv.s.v
push.v global.answers
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
not2:
push.v global.frames
push.i 26
set.i.v eq
bf not3
push.s "frame 26 runs with the second question open; answers so far "
conv.s.v
push.v global.answers
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
not3:
push.v global.frames
push.i 60
set.i.v eq
bf not4
push.s "not all answered by frame 60"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
not4:
