; Quiet at first; then a streamed sound (its file, music/theme.ogg, lies
; beside the packed game) played looping at frame 30, sought to 0.25 s at
; frame 45, still playing at frame 90, the end. The disk driver's output
; must be silent for a while after the first line and hold sound later, and
; the console must show no mixer error after the seek.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 1
set.i.v eq
bf not_quiet
push.s "quiet for half a second"
conv.s.v
call.i show_debug_message, 1
popz.v
exit.i
not_quiet:
push.v global.frames
push.i 30
set.i.v eq
bf not_play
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
pop.v.v global.voice
push.v global.voice
call.i show_debug_message, 1
popz.v
exit.i
not_play:
push.v global.frames
push.i 45
set.i.v eq
bf not_seek
push.s "seek to 0.25 s"
conv.s.v
call.i show_debug_message, 1
popz.v
push.d 0.25
conv.d.v
push.v global.voice
call.i audio_sound_set_track_position, 2
popz.v
exit.i
not_seek:
push.v global.frames
push.i 90
set.i.v eq
bf carry_on
push.s "still playing:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.voice
call.i audio_is_playing, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
