; Where the keys have led the player by the end.
;   show_debug_message("demo: player ends at " + string(x) + "," + string(y))
push.s "demo: player ends at "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v self.y
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
