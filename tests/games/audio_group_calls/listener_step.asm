; Ten frames after the unload the group's voices have stopped and it is
; Unloaded; a game that never gets its event ends after 600 frames.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 600
set.i.v lt
bt in_time
push.s "no audio group event"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
in_time:
push.v global.unloading
push.i 1
set.i.v lt
bt carry_on
push.v global.unloading
push.i 1
add.i.v
pop.v.v global.unloading
push.v global.unloading
push.i 12
set.i.v lt
bt carry_on
push.s "after the unload:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_is_loaded, 1
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_load_progress, 1
call.i show_debug_message, 1
popz.v
push.v global.tone
call.i audio_is_playing, 1
call.i show_debug_message, 1
popz.v
push.v global.layer
call.i audio_is_playing, 1
call.i show_debug_message, 1
popz.v
push.s "tone now:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i audio_play_sound, 3
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
