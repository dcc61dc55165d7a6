; Counts frames. In frame 2 the standing bat becomes a child of obj_enemy, so
; the hero's collision with obj_enemy covers it from then on; in frame 4 it
; goes back under obj_boss; the game ends after frame 5.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 2
set.i.v eq
bf not_two
; object_set_parent(obj_bat, obj_enemy)
push.i 2
conv.i.v
push.i 4
conv.i.v
call.i object_set_parent, 2
popz.v
not_two:
push.v global.frames
push.i 4
set.i.v eq
bf not_four
; object_set_parent(obj_bat, obj_boss)
push.i 3
conv.i.v
push.i 4
conv.i.v
call.i object_set_parent, 2
popz.v
not_four:
push.v global.frames
push.i 5
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
