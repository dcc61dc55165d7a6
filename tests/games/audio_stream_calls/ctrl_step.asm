; On the third frame the audio tick has freed the destroyed stream.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 3
set.i.v lt
bt carry_on
push.s "destroy after the tick:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.st
call.i audio_destroy_stream, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
