; A place as the reports show it: "x,y" in whole pixels.
;   return string(round(argument0)) + "," + string(round(argument1))
push.v builtin.argument0
call.i round, 1
call.i string, 1
push.s ","
conv.s.v
add.v.v
push.v builtin.argument1
call.i round, 1
call.i string, 1
add.v.v
ret.v
