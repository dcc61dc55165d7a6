; say(what, rest): a report line of something that happens, with the
; frame of the game (the clock) it happens in.
;   show_debug_message("shooter: " + argument0 + " in frame " + string(global.clock) + argument1)
push.s "shooter: "
conv.s.v
push.v builtin.argument0
add.v.v
push.s " in frame "
conv.s.v
add.v.v
push.v global.clock
call.i string, 1
add.v.v
push.v builtin.argument1
add.v.v
call.i show_debug_message, 1
popz.v
