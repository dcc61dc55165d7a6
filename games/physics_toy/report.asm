; A report line: "physics toy: " argument0 " in frame " the frame played,
; then argument1 (what follows the frame, or nothing).
;   show_debug_message("physics toy: " + argument0 + " in frame " + string(global.frame) + argument1)
push.s "physics toy: "
conv.s.v
push.v builtin.argument0
add.v.v
push.s " in frame "
conv.s.v
add.v.v
push.v global.frame
call.i string, 1
add.v.v
push.v builtin.argument1
add.v.v
call.i show_debug_message, 1
popz.v
