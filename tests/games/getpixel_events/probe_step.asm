; On the fourth frame of a room, to the next room or the end.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 4
set.i.v lt
bt stay
push.v builtin.room
call.i room_next, 1
push.i -1
set.i.v eq
bt last
call.i room_goto_next, 0
popz.v
b stay
last:
call.i game_end, 0
popz.v
stay:
