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
;   show_debug_message("demo: blip in frame " + string(global.frames) + voice_said(voice))
push.s "demo: blip in frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.v self.voice
call.i voice_said, 1
add.v.v
call.i show_debug_message, 1
popz.v
;   if (global.music < 0) {
;       global.music = audio_play_sound(snd_music, 0, true)
;       show_debug_message("demo: music loop" + voice_said(global.music)) }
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
push.s "demo: music loop"
conv.s.v
push.v global.music
call.i voice_said, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
