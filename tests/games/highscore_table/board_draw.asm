; The table in the default font: names from the left edge, scores right
; aligned on x 300, one row every 22 pixels.
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 230
conv.i.v
push.i 300
conv.i.v
push.i 10
conv.i.v
push.i 20
conv.i.v
call.i draw_highscore, 4
popz.v
