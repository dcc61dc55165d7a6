; tally(): the score and the kills.
;   return "score " + string(score) + ", " + string(global.kills) + " kills"
push.s "score "
conv.s.v
push.v builtin.score
call.i string, 1
add.v.v
push.s ", "
conv.s.v
add.v.v
push.v global.kills
call.i string, 1
add.v.v
push.s " kills"
conv.s.v
add.v.v
ret.v
