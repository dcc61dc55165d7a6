; game_end(3): the process exits with code 3
push.i 3
conv.i.v
call.i game_end, 1
popz.v
