; The player (self) meets a spike or falls out of the level: back to the
; start, one death more.
;   global.deaths += 1; audio_play_sound(snd_hurt, 6, false)
push.v global.deaths
push.i 1
add.i.v
pop.v.v global.deaths
push.i 0
conv.i.v
push.i 6
conv.i.v
push.i 2          ; snd_hurt
conv.i.v
call.i audio_play_sound, 3
popz.v
;   report("ouch at " + xy(x, y), ", deaths " + string(global.deaths))
push.s ", deaths "
conv.s.v
push.v global.deaths
call.i string, 1
add.v.v
push.s "ouch at "
conv.s.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
call.i report, 2
popz.v
;   x = xstart; y = ystart; hsp = 0; vsp = 0; riding = noone
push.v self.xstart
pop.v.v self.x
push.v self.ystart
pop.v.v self.y
push.i 0
pop.v.i self.hsp
push.i 0
pop.v.i self.vsp
push.i -4
pop.v.i self.riding
