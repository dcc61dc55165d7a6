; Enter goes to the other room: the crates' room from the balls', and back.
;   room_goto(room == rm_demo ? rm_crates : rm_demo)
push.v builtin.room
push.i 0
set.i.v eq
bf back
push.i 1
conv.i.v
call.i room_goto, 1
popz.v
b done
back:
push.i 0
conv.i.v
call.i room_goto, 1
popz.v
done:
