; pixel(surface, x, y): the colour there as "red,green,blue,alpha".
;   var c = surface_getpixel_ext(argument0, argument1, argument2)
push.v builtin.argument2
push.v builtin.argument1
push.v builtin.argument0
call.i surface_getpixel_ext, 3
pop.v.v local.c
;   return string(colour_get_red(c)) + "," + string(colour_get_green(c)) + "," + string(colour_get_blue(c)) + "," + string(c div 16777216)
push.v local.c
call.i colour_get_red, 1
call.i string, 1
push.s ","
conv.s.v
add.v.v
push.v local.c
call.i colour_get_green, 1
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.c
call.i colour_get_blue, 1
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.c
push.i 16777216
rem.i.v
call.i string, 1
add.v.v
ret.v
