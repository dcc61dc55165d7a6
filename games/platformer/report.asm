; A report line: "platformer: " argument0 " in frame " the frame played, then
; argument1 (what follows the frame, or nothing).
;   show_debug_message("platformer: " + argument0 + " in frame " + string(play_frame()) + argument1)
push.s "platformer: "
conv.s.v
push.v builtin.argument0
add.v.v
push.s " in frame "
conv.s.v
add.v.v
call.i play_frame, 0
call.i string, 1
add.v.v
push.v builtin.argument1
add.v.v
call.i show_debug_message, 1
popz.v
