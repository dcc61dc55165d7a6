; Space: a blip and a ring burst where the player stands; the first press
; also starts the music loop, so the demo is silent until a key is pressed.
;   voice = audio_play_sound(snd_blip, 1, false)
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i audio_play_sound, 3
pop.v.v self.voice
;   effect_create_above(ef_ring, x, y, 1, make_colour_rgb(255, 224, 64))
push.i.w 4251903
conv.i.v
push.i 1
conv.i.v
push.v self.y
push.v self.x
push.i 1
conv.i.v
call.i effect_create_above, 5
popz.v
;   show_debug_message("demo: blip in frame " + string(global.frames) + (voice >= 0 ? " with a voice" : " without a voice"))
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
push.s "demo: blip in frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.v self.said
add.v.v
call.i show_debug_message, 1
popz.v
;   if (global.music < 0) {
;       global.music = audio_play_sound(snd_music, 0, true)
;       show_debug_message(global.music >= 0 ? "demo: music loop playing" : "demo: music loop without a voice") }
push.v global.music
push.i 0
set.i.v lt
bf done
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 2
conv.i.v
call.i audio_play_sound, 3
pop.v.v global.music
push.s "demo: music loop playing"
conv.s.v
pop.v.v self.said
push.v global.music
push.i 0
set.i.v ge
bt music_said
push.s "demo: music loop without a voice"
conv.s.v
pop.v.v self.said
music_said:
push.v self.said
call.i show_debug_message, 1
popz.v
done:
