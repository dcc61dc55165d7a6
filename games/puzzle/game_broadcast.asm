; The intro's message when the logo lands.
;   if (ds_map_find_value(async_load, "message") == "landed") {
push.s "message"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.s "landed"
conv.s.v
set.v.v eq
bf else1
;       audio_play_sound(snd_blip, 3, false)
push.i 0
conv.i.b
conv.b.v
push.i 3
conv.i.v
push.i 0         ; snd_blip
conv.i.v
call.i audio_play_sound, 3
popz.v
;       report("the logo lands")
push.s "the logo lands"
conv.s.v
call.i report, 1
popz.v
else1:
