; The game's clock, the keys that work in every room (the debug drawing and
; the room switch), the pictures and the end.
;   global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
;   (The benchmark lifts the frame limit with its speed; the world still
;   steps a sixtieth of a second in each frame, and the end step puts the
;   benchmark's speed back for the frame loop.)
;   if (setting("speed") != 60) game_set_speed(60, gamespeed_fps)
push.s "speed"
conv.s.v
call.i setting, 1
push.i 60
set.i.v ne
bf debug_key
push.i 0
conv.i.v
push.i 60
conv.i.v
call.i game_set_speed, 2
popz.v
;   if (keyboard_check_pressed(ord("D"))) {
;       global.debug = !global.debug
;       if (global.debug) report("debug drawing on", ": shapes, joints and centres of mass") else report("debug drawing off", "") }
debug_key:
push.i 68
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf room_key
push.v global.debug
conv.v.b
not.b
pop.v.b global.debug
push.v global.debug
conv.v.b
bf debug_off
push.s ": shapes, joints and centres of mass"
conv.s.v
push.s "debug drawing on"
conv.s.v
call.i report, 2
popz.v
b room_key
debug_off:
push.s ""
conv.s.v
push.s "debug drawing off"
conv.s.v
call.i report, 2
popz.v
;   if (keyboard_check_pressed(ord("R"))) {
;       if (room == rm_lab) { report("to the ramp", ": " + lab_digest()); room_goto(rm_ramp) }
;       else { report("back to the lab", ": " + ramp_digest()); room_goto(rm_lab) } }
room_key:
push.i 82
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf shots
push.v builtin.room
push.i 0          ; rm_lab
set.i.v eq
bf to_lab
push.s ": "
conv.s.v
call.i lab_digest, 0
add.v.v
push.s "to the ramp"
conv.s.v
call.i report, 2
popz.v
push.i 1          ; rm_ramp
conv.i.v
call.i room_goto, 1
popz.v
b shots
to_lab:
push.s ": "
conv.s.v
call.i ramp_digest, 0
add.v.v
push.s "back to the lab"
conv.s.v
call.i report, 2
popz.v
push.i 0          ; rm_lab
conv.i.v
call.i room_goto, 1
popz.v
;   if (global.frame == setting("shot1")) screen_save("physics_toy1.png")  (and the same for shot2, shot3)
shots:
push.v global.frame
push.s "shot1"
conv.s.v
call.i setting, 1
set.v.v eq
bf shot2
push.s "physics_toy1.png"
conv.s.v
call.i screen_save, 1
popz.v
shot2:
push.v global.frame
push.s "shot2"
conv.s.v
call.i setting, 1
set.v.v eq
bf shot3
push.s "physics_toy2.png"
conv.s.v
call.i screen_save, 1
popz.v
shot3:
push.v global.frame
push.s "shot3"
conv.s.v
call.i setting, 1
set.v.v eq
bf the_end
push.s "physics_toy3.png"
conv.s.v
call.i screen_save, 1
popz.v
;   if (global.frame == setting("end")) {
;       report("the end", ": collision events " + string(global.events) + ", thuds " + string(global.thuds)
;           + ", clacks " + string(global.clacks) + ", rings " + string(global.rings) + ", lab visits "
;           + string(global.lab_visits) + ", ramp visits " + string(global.ramp_visits))
;       game_end() }
the_end:
push.v global.frame
push.s "end"
conv.s.v
call.i setting, 1
set.v.v eq
bf done
push.s ": collision events "
conv.s.v
push.v global.events
call.i string, 1
add.v.v
push.s ", thuds "
conv.s.v
add.v.v
push.v global.thuds
call.i string, 1
add.v.v
push.s ", clacks "
conv.s.v
add.v.v
push.v global.clacks
call.i string, 1
add.v.v
push.s ", rings "
conv.s.v
add.v.v
push.v global.rings
call.i string, 1
add.v.v
push.s ", lab visits "
conv.s.v
add.v.v
push.v global.lab_visits
call.i string, 1
add.v.v
push.s ", ramp visits "
conv.s.v
add.v.v
push.v global.ramp_visits
call.i string, 1
add.v.v
push.s "the end"
conv.s.v
call.i report, 2
popz.v
call.i game_end, 0
popz.v
done:
