; Once the three packets have arrived: both sockets destroyed, then the end.
push.v global.events
push.i 3
set.i.v lt
bt wait
push.v global.client
call.i network_destroy, 1
popz.v
push.v global.server
call.i network_destroy, 1
popz.v
push.s "destroyed"
conv.s.v
call.i show_debug_message, 1
popz.v
; network_destroy(1024): no such entry
push.i 1024
conv.i.v
call.i network_destroy, 1
popz.v
call.i game_end, 0
popz.v
exit.i
wait:
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 600
set.i.v lt
bt carry_on
push.s "timed out waiting for packets"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
