; The table and, below it, the first name drawn with draw_text.
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
; the table in the default font
push.i 124
conv.i.v
push.i 236
conv.i.v
push.i 4
conv.i.v
push.i 4
conv.i.v
call.i draw_highscore, 4
popz.v
; and the first name on its own
push.i 1
conv.i.v
call.i highscore_name, 1
push.i 130
conv.i.v
push.i 4
conv.i.v
call.i draw_text, 3
popz.v
