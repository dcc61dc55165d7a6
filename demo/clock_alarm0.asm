; Every 5 frames: count a tick; after 3 ticks go to the next room.
;   global.ticks += 1
;   show_debug_message("clock: tick " + string(global.ticks))
;   if (global.ticks < 3) alarm_set(0, 5) else room_goto_next()
push.v global.ticks
push.i 1
add.i.v
pop.v.v global.ticks
push.s "clock: tick "
conv.s.v
push.v global.ticks
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.ticks
push.i 3
set.i.v lt
bf leave
push.i 5
conv.i.v
push.i 0
conv.i.v
call.i alarm_set, 2
popz.v
b done
leave:
push.s "clock: leaving rm_start"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i room_goto_next, 0
popz.v
done:
