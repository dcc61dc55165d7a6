; The music loop, a little quieter than the sound effects.
;   global.music = audio_play_sound(snd_music, 10, true); audio_sound_gain(global.music, 0.6, 0)
;   report("music on", "")
push.i 1
conv.i.v
push.i 10
conv.i.v
push.i 4          ; snd_music
conv.i.v
call.i audio_play_sound, 3
pop.v.v global.music
push.i 0
conv.i.v
push.d 0.6
conv.d.v
push.v global.music
call.i audio_sound_gain, 3
popz.v
push.s ""
conv.s.v
push.s "music on"
conv.s.v
call.i report, 2
popz.v
