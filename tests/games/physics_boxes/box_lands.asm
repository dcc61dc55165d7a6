; The first touch of the floor plays the thud and says whether the play
; gave a voice.
;   if (landed == 0) { landed = 1; voice = audio_play_sound(snd_thud, 1, false)
;       show_debug_message("box " + string(n) + " lands frame " + string(global.frames)
;           + (voice >= 0 ? " with a voice" : " without a voice")) }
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
push.i 0
conv.i.v
call.i audio_play_sound, 3
pop.v.v self.voice
push.s " with a voice"
conv.s.v
pop.v.v self.said
push.v self.voice
push.i 0
set.i.v ge
bt say
push.s " without a voice"
conv.s.v
pop.v.v self.said
say:
push.s "box "
conv.s.v
push.v self.n
call.i string, 1
add.v.v
push.s " lands frame "
conv.s.v
add.v.v
push.v global.frames
call.i string, 1
add.v.v
push.v self.said
add.v.v
call.i show_debug_message, 1
popz.v
done:
