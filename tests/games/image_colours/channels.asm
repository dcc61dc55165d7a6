; channels(colour, exact): "r,g,b" of the colour; without exact each
; channel is rounded to 0 or 255 (for lossy images).
push.v builtin.argument0
call.i colour_get_red, 1
pop.v.v local.r
push.v builtin.argument0
call.i colour_get_green, 1
pop.v.v local.g
push.v builtin.argument0
call.i colour_get_blue, 1
pop.v.v local.b
push.v builtin.argument1
conv.v.b
bt exact
push.v local.r
push.i 255
div.i.v
call.i round, 1
push.i 255
mul.i.v
pop.v.v local.r
push.v local.g
push.i 255
div.i.v
call.i round, 1
push.i 255
mul.i.v
pop.v.v local.g
push.v local.b
push.i 255
div.i.v
call.i round, 1
push.i 255
mul.i.v
pop.v.v local.b
exact:
push.v local.r
call.i string, 1
push.s ","
conv.s.v
add.v.v
push.v local.g
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.b
call.i string, 1
add.v.v
ret.v
