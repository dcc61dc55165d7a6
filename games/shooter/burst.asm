; burst(x, y[, count]): sparks where something goes up (12 unless counted)
; and a little shake; its sound on the next of the emitters there, one a
; frame at most (a bomb sets off dozens at once).
;   var n = argument_count > 2 ? argument2 : 12
push.v builtin.argument_count
push.i 2
set.i.v gt
bf else1
push.v builtin.argument2
b then2
else1:
push.i 12
conv.i.v
then2:
pop.v.v local.n
;   part_particles_create(global.ps, argument0, argument1, global.spark, n)
push.v local.n
push.v global.spark
push.v builtin.argument1
push.v builtin.argument0
push.v global.ps
call.i part_particles_create, 5
popz.v
;   global.shake = max(global.shake, 2)
push.i 2
conv.i.v
push.v global.shake
call.i max, 2
pop.v.v global.shake
;   if (global.boom_frame == global.frame)
push.v global.boom_frame
push.v global.frame
set.v.v eq
bf else3
;       exit
exit.i
else3:
;   global.boom_frame = global.frame
push.v global.frame
pop.v.v global.boom_frame
;   var e = global.emitters[global.next_emitter]
push.v global.next_emitter
conv.v.i
push.v global.emitters[]
pop.v.v local.e
;   global.next_emitter = (global.next_emitter + 1) mod array_length(global.emitters)
push.v global.next_emitter
push.i 1
add.i.v
push.v global.emitters
call.i array_length, 1
mod.v.v
pop.v.v global.next_emitter
;   audio_emitter_position(e, argument0, argument1, 0)
push.i 0
conv.i.v
push.v builtin.argument1
push.v builtin.argument0
push.v local.e
call.i audio_emitter_position, 4
popz.v
;   var voice = audio_play_sound_on(e, snd_boom, false, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0          ; snd_boom
conv.i.v
push.v local.e
call.i audio_play_sound_on, 4
pop.v.v local.voice
;   audio_sound_pitch(voice, random_range(0.8, 1.25))
push.d 1.25
conv.d.v
push.d 0.8
conv.d.v
call.i random_range, 2
push.v local.voice
call.i audio_sound_pitch, 2
popz.v
