; Half a second of silence, then a sound played in group 0 and half a
; second more: the disk driver's output is silent before the play only.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 30
set.i.v lt
bt carry_on
push.v global.played
push.i 1
set.i.v lt
bf played
push.s "play:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i audio_play_sound, 3
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
pop.v.v global.played
played:
push.v global.frames
push.i 60
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
