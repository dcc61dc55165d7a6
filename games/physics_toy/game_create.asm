; The game's state, kept by the persistent controller from room to room:
; the frames played, the debug drawing, the counts of what was heard and
; of every collision event, the visits; and the speed.
;   global.frame = 0; global.debug = false; global.balls = 0
;   global.thuds = 0; global.clacks = 0; global.rings = 0; global.events = 0
;   global.lab_visits = 0; global.ramp_visits = 0
push.i 0
pop.v.i global.frame
push.i 0
pop.v.i global.debug
push.i 0
pop.v.i global.balls
push.i 0
pop.v.i global.thuds
push.i 0
pop.v.i global.clacks
push.i 0
pop.v.i global.rings
push.i 0
pop.v.i global.events
push.i 0
pop.v.i global.lab_visits
push.i 0
pop.v.i global.ramp_visits
;   game_set_speed(setting("speed"), gamespeed_fps)
push.i 0
conv.i.v
push.s "speed"
conv.s.v
call.i setting, 1
call.i game_set_speed, 2
popz.v
;   report("start", ": " + room_get_name(room) + " " + string(room_width) + "x" + string(room_height))
push.s ": "
conv.s.v
push.v builtin.room
call.i room_get_name, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v builtin.room_width
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.room_height
call.i string, 1
add.v.v
push.s "start"
conv.s.v
call.i report, 2
popz.v
