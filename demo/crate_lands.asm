; The first touch of the floor thuds and says whether the play gave a voice.
;   if (landed == 0) { landed = 1; voice = audio_play_sound(snd_thud, 1, false)
;       show_debug_message("demo: crate " + string(n) + " lands in frame " + string(global.frames) + voice_said(voice)) }
push.v self.landed
push.i 0
set.i.v eq
bf done
push.i 1
pop.v.i self.landed
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i audio_play_sound, 3
pop.v.v self.voice
push.s "demo: crate "
conv.s.v
push.v self.n
call.i string, 1
add.v.v
push.s " lands in frame "
conv.s.v
add.v.v
push.v global.frames
call.i string, 1
add.v.v
push.v self.voice
call.i voice_said, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
