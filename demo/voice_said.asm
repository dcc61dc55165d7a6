; The end of a report line for a play: whether audio_play_sound gave a voice.
;   return argument0 >= 0 ? " with a voice" : " without a voice"
push.v builtin.argument0
push.i 0
set.i.v ge
bf none
push.s " with a voice"
conv.s.v
ret.v
none:
push.s " without a voice"
conv.s.v
ret.v
