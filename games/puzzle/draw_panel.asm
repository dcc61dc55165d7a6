; A panel: the nine-slice sprite stretched over the box (argument0 ..
; argument3: x, y, width, height) and its title centred at its top in the
; title font.
;   draw_sprite_stretched(spr_panel, 0, argument0, argument1, argument2, argument3)
push.v builtin.argument3
push.v builtin.argument2
push.v builtin.argument1
push.v builtin.argument0
push.i 0
conv.i.v
push.i 0         ; spr_panel
conv.i.v
call.i draw_sprite_stretched, 6
popz.v
;   draw_set_font(fnt_title)
push.i 1         ; fnt_title
conv.i.v
call.i draw_set_font, 1
popz.v
;   draw_set_halign(fa_center)
push.i 1         ; fa_center
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_set_colour(make_colour_rgb(255, 214, 102))
push.i 102
conv.i.v
push.i 214
conv.i.v
push.i 255
conv.i.v
call.i make_colour_rgb, 3
call.i draw_set_colour, 1
popz.v
;   draw_text(argument0 + argument2 / 2, argument1 + 12, argument4)
push.v builtin.argument4
push.v builtin.argument1
push.i 12
add.i.v
push.v builtin.argument0
push.v builtin.argument2
push.i 2
div.i.v
add.v.v
call.i draw_text, 3
popz.v
;   draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_set_colour(c_white)
push.i.w 16777215 ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
