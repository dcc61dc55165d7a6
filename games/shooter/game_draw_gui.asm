; The heads-up display in the window's own pixels, whatever the camera
; shows; after the round the built-in high-score table over the game.
;   draw_set_font(-1)
push.i -1
conv.i.v
call.i draw_set_font, 1
popz.v
;   draw_set_colour(c_white)
push.i 16777215          ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
;   draw_set_halign(fa_left)
push.i 0          ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_text(8, 6, "SCORE " + string_replace_all(string_format(score, 6, 0), " ", "0"))
push.s "SCORE "
conv.s.v
push.s "0"
conv.s.v
push.s " "
conv.s.v
push.i 0
conv.i.v
push.i 6
conv.i.v
push.v builtin.score
call.i string_format, 3
call.i string_replace_all, 3
add.v.v
push.i 6
conv.i.v
push.i 8
conv.i.v
call.i draw_text, 3
popz.v
;   draw_text(8, 22, "LIVES " + string(lives))
push.s "LIVES "
conv.s.v
push.v builtin.lives
call.i string, 1
add.v.v
push.i 22
conv.i.v
push.i 8
conv.i.v
call.i draw_text, 3
popz.v
;   draw_set_halign(fa_right)
push.i 2          ; fa_right
conv.i.v
call.i draw_set_halign, 1
popz.v
;   draw_text(472, 6, "ENEMIES " + string(global.spawned - global.gone))
push.s "ENEMIES "
conv.s.v
push.v global.spawned
push.v global.gone
sub.v.v
call.i string, 1
add.v.v
push.i 6
conv.i.v
push.i 472
conv.i.v
call.i draw_text, 3
popz.v
;   draw_set_halign(fa_left)
push.i 0          ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       draw_set_alpha(0.75)
push.d 0.75
conv.d.v
call.i draw_set_alpha, 1
popz.v
;       draw_set_colour(c_black)
push.i 0          ; c_black
conv.i.v
call.i draw_set_colour, 1
popz.v
;       draw_rectangle(96, 36, 384, 256, false)
push.i 0
conv.i.v
push.i 256
conv.i.v
push.i 384
conv.i.v
push.i 36
conv.i.v
push.i 96
conv.i.v
call.i draw_rectangle, 5
popz.v
;       draw_set_alpha(1)
push.i 1
conv.i.v
call.i draw_set_alpha, 1
popz.v
;       draw_set_colour(c_yellow)
push.i 65535          ; c_yellow
conv.i.v
call.i draw_set_colour, 1
popz.v
;       draw_set_halign(fa_center)
push.i 1          ; fa_center
conv.i.v
call.i draw_set_halign, 1
popz.v
;       draw_text(240, 44, "GAME OVER")
push.s "GAME OVER"
conv.s.v
push.i 44
conv.i.v
push.i 240
conv.i.v
call.i draw_text, 3
popz.v
;       draw_set_halign(fa_left)
push.i 0          ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;       draw_set_colour(c_white)
push.i 16777215          ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
;       draw_highscore(140, 72, 340, 238)
push.i 238
conv.i.v
push.i 340
conv.i.v
push.i 72
conv.i.v
push.i 140
conv.i.v
call.i draw_highscore, 4
popz.v
;       draw_set_halign(fa_center)
push.i 1          ; fa_center
conv.i.v
call.i draw_set_halign, 1
popz.v
;       draw_text(240, 236, "ENTER: AGAIN ESCAPE: QUIT")
push.s "ENTER: AGAIN   ESCAPE: QUIT"
conv.s.v
push.i 236
conv.i.v
push.i 240
conv.i.v
call.i draw_text, 3
popz.v
;       draw_set_halign(fa_left)
push.i 0          ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
else1:
