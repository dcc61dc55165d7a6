; The state the save keeps: a member of this instance and the score.
; The step counter is a list, which saved games do not hold, so it keeps
; counting across the load.
call.i ds_list_create, 0
pop.v.v global.steps
push.i 7
pop.v.i self.hp
push.i 42
pop.v.i builtin.score
