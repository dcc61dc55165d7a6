; room_goto(1): the change happens after the room's start events
push.i 1
conv.i.v
call.i room_goto, 1
popz.v
