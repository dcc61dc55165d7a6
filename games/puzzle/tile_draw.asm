; The tile and its number in the tile digits, centred.
;   draw_sprite(spr_tile, 0, x, y)
push.v self.y
push.v self.x
push.i 0
conv.i.v
push.i 2         ; spr_tile
conv.i.v
call.i draw_sprite, 4
popz.v
;   draw_set_font(global.font_tiles)
push.v global.font_tiles
call.i draw_set_font, 1
popz.v
;   draw_set_halign(fa_center)
push.i 1         ; fa_center
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_set_colour(c_white)
push.i.w 16777215 ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
;   draw_text(x + 20, y + 10, string(number))
push.v self.number
call.i string, 1
push.v self.y
push.i 10
add.i.v
push.v self.x
push.i 20
add.i.v
call.i draw_text, 3
popz.v
;   draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
