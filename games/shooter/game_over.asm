; The round's end: the culling stops and every enemy comes back; the
; built-in table takes the score (the program saves it at its end); the
; game's own table takes a round that scored, sorted best first and the
; best five kept, and is saved and read back.
;   global.over = true
push.i 1
pop.v.i global.over
;   var held = global.spawned - global.gone - instance_number(obj_enemy)
push.v global.spawned
push.v global.gone
sub.v.v
push.i 2          ; obj_enemy
conv.i.v
call.i instance_number, 1
sub.v.v
pop.v.v local.held
;   instance_activate_all()
call.i instance_activate_all, 0
popz.v
;   say("game over", ": " + tally() + ", lives " + string(lives) + "; " + string(held) + " enemies held outside the view come back, " + string(instance_number(obj_enemy)) + " in play")
push.s ": "
conv.s.v
call.i tally, 0
add.v.v
push.s ", lives "
conv.s.v
add.v.v
push.v builtin.lives
call.i string, 1
add.v.v
push.s "; "
conv.s.v
add.v.v
push.v local.held
call.i string, 1
add.v.v
push.s " enemies held outside the view come back, "
conv.s.v
add.v.v
push.i 2          ; obj_enemy
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s " in play"
conv.s.v
add.v.v
push.s "game over"
conv.s.v
call.i say, 2
popz.v
;   audio_play_sound(snd_over, 10, false)
push.i 0
conv.i.v
push.i 10
conv.i.v
push.i 2          ; snd_over
conv.i.v
call.i audio_play_sound, 3
popz.v
;   highscore_add("YOU", score)
push.v builtin.score
push.s "YOU"
conv.s.v
call.i highscore_add, 2
popz.v
;   hiscores_print("with this round")
push.s "with this round"
conv.s.v
call.i hiscores_print, 1
popz.v
;   if (score > 0)
push.v builtin.score
push.i 0
set.i.v gt
bf else1
;       var t = global.table
push.v global.table
pop.v.v local.t
;       array_push(t, new Entry("YOU", score, global.kills))
push.v global.kills
push.v builtin.score
push.s "YOU"
conv.s.v
push.i 100006          ; Entry
conv.i.v
call.i @@NewZSLObject@@, 4
push.v local.t
call.i array_push, 2
popz.v
;       array_sort(t, method(undefined, entry_before))
push.i 100007          ; entry_before
conv.i.v
push.v builtin.undefined
call.i method, 2
push.v local.t
call.i array_sort, 2
popz.v
;       if (array_length(t) > 5)
push.v local.t
call.i array_length, 1
push.i 5
set.i.v gt
bf else2
;           array_resize(t, 5)
push.i 5
conv.i.v
push.v local.t
call.i array_resize, 2
popz.v
else2:
;       scores_save(t)
push.v local.t
call.i scores_save, 1
popz.v
;       global.table = scores_load()
call.i scores_load, 0
pop.v.v global.table
;       scores_print("saved and read back")
push.s "saved and read back"
conv.s.v
call.i scores_print, 1
popz.v
else1:
