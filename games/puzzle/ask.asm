; Remembers the dialog now open (its id) and what it asks; the game goes on
; drawing behind it, and the menu takes no keys until it is answered.
;   global.dialog = argument0
push.v builtin.argument0
pop.v.v global.dialog
;   global.asking = argument1
push.v builtin.argument1
pop.v.v global.asking
;   report("dialog " + argument1 + " opens")
push.s "dialog "
conv.s.v
push.v builtin.argument1
add.v.v
push.s " opens"
conv.s.v
add.v.v
call.i report, 1
popz.v
