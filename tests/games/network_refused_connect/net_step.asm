; Both connect results and the answer, then the end; ten seconds at most.
push.v global.results
push.i 2
set.i.v eq
bf waiting
push.v global.answered
push.i 1
set.i.v eq
bf waiting
push.v global.good
call.i network_destroy, 1
popz.v
push.v global.bad
call.i network_destroy, 1
popz.v
call.i game_end, 0
popz.v
exit.i
waiting:
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 600
set.i.v lt
bt carry_on
push.s "timed out waiting for the connect results"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
