; Every frame calls both scripts; the fifth ends the game, whose end writes
; the profile dump.
call.i zsl_Script_scr_a, 0
popz.v
call.i zsl_Script_scr_b, 0
popz.v
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 5
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
