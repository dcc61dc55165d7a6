; One line of the game's log: what the player just saw happen, and when.
;   show_debug_message("puzzle: " + argument0 + " in frame " + string(global.frame))
push.s "puzzle: "
conv.s.v
push.v builtin.argument0
add.v.v
push.s " in frame "
conv.s.v
add.v.v
push.v global.frame
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
