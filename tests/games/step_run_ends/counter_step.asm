; Counts the frames (x) and ends the game in the third.
push.v self.x
push.i 1
add.i.v
pop.v.v self.x
push.s "counter "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.x
push.i 3
set.i.v ge
bf done
call.i game_end, 0
popz.v
done:
