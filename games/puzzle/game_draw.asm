; The board's frame (a nine-slice panel around the cells) and the heads-up
; line while a puzzle is on: the player, the moves (the tile digits) and
; the time played (the clock digits).
;   if (global.state != "play" && global.state != "solved")
push.v global.state
push.s "play"
conv.s.v
set.v.v ne
bf else1
push.v global.state
push.s "solved"
conv.s.v
set.v.v ne
bf else1
;       exit
exit.i
else1:
;   draw_sprite_stretched(spr_panel, 0, 122, 68, 156, 156)
push.i 156
conv.i.v
push.i 156
conv.i.v
push.i 68
conv.i.v
push.i 122
conv.i.v
push.i 0
conv.i.v
push.i 0         ; spr_panel
conv.i.v
call.i draw_sprite_stretched, 6
popz.v
;   draw_set_colour(make_colour_rgb(20, 30, 52))
push.i 52
conv.i.v
push.i 30
conv.i.v
push.i 20
conv.i.v
call.i make_colour_rgb, 3
call.i draw_set_colour, 1
popz.v
;   for (var i = 0; i < 9; i += 1) {
push.i 0
pop.v.i local.i
loop2:
push.v local.i
push.i 9
set.i.v lt
bf done4
;       draw_rectangle(cell_x(i), cell_y(i), cell_x(i) + 39, cell_y(i) + 39, false)
push.i 0
conv.i.b
conv.b.v
push.v local.i
call.i cell_y, 1
push.i 39
add.i.v
push.v local.i
call.i cell_x, 1
push.i 39
add.i.v
push.v local.i
call.i cell_y, 1
push.v local.i
call.i cell_x, 1
call.i draw_rectangle, 5
popz.v
next3:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop2
done4:
;   draw_set_colour(c_white)
push.i.w 16777215 ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
;   draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_set_font(fnt_body)
push.i 0         ; fnt_body
conv.i.v
call.i draw_set_font, 1
popz.v
;   draw_text(16, 12, global.player)
push.v global.player
push.i 12
conv.i.v
push.i 16
conv.i.v
call.i draw_text, 3
popz.v
;   draw_text(16, 250, "Moves")
push.s "Moves"
conv.s.v
push.i 250
conv.i.v
push.i 16
conv.i.v
call.i draw_text, 3
popz.v
;   draw_set_font(global.font_tiles)
push.v global.font_tiles
call.i draw_set_font, 1
popz.v
;   draw_text(70, 246, string(global.moves))
push.v global.moves
call.i string, 1
push.i 246
conv.i.v
push.i 70
conv.i.v
call.i draw_text, 3
popz.v
;   draw_set_halign(fa_right)
push.i 2         ; fa_right
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_set_font(global.font_clock)
push.v global.font_clock
call.i draw_set_font, 1
popz.v
;   var seconds = global.play_time div 60
push.v global.play_time
push.i 60
rem.i.v
pop.v.v local.seconds
;   var ss = seconds mod 60
push.v local.seconds
push.i 60
mod.i.v
pop.v.v local.ss
;   draw_text(384, 14, string(seconds div 60) + ":" + (ss < 10 ? "0" : "") + string(ss))
push.v local.seconds
push.i 60
rem.i.v
call.i string, 1
push.s ":"
conv.s.v
add.v.v
push.v local.ss
push.i 10
set.i.v lt
bf else5
push.s "0"
conv.s.v
b then6
else5:
push.s ""
conv.s.v
then6:
add.v.v
push.v local.ss
call.i string, 1
add.v.v
push.i 14
conv.i.v
push.i 384
conv.i.v
call.i draw_text, 3
popz.v
;   draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
