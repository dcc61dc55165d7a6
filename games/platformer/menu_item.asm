; One line of the pause menu: argument0 its number, argument1 its text,
; yellow when chosen.
;   draw_set_colour(argument0 == global.menu ? c_yellow : c_white)
push.v builtin.argument0
push.v global.menu
set.v.v eq
bf plain
push.i.w 65535
conv.i.v
b coloured
plain:
push.i.w 16777215
conv.i.v
coloured:
call.i draw_set_colour, 1
popz.v
;   draw_text(240, 110 + argument0 * 20, argument1)
push.v builtin.argument1
push.v builtin.argument0
push.i 20
mul.i.v
push.i 110
add.i.v
push.i 240
conv.i.v
call.i draw_text, 3
popz.v
