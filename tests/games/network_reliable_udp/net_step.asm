; Once the three messages have come and two seconds have passed (the
; acknowledgements went out after one): both destroyed, then the end.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 600
set.i.v lt
bt in_time
push.s "timed out waiting for events"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
exit.i
in_time:
push.v global.events
push.i 3
set.i.v lt
bt wait
push.v global.frames
push.i 120
set.i.v lt
bt wait
push.v global.v
call.i network_destroy, 1
popz.v
push.v global.u
call.i network_destroy, 1
popz.v
push.s "destroyed"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
wait:
