; A frame round the window, drawn with primitives in GUI space.
; draw_set_colour(make_colour_rgb(255, 160, 64)); draw_rectangle(2, 2, 637, 357, true)
push.i.w 4235519
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 1
conv.i.v
push.i 357
conv.i.v
push.i 637
conv.i.v
push.i 2
conv.i.v
push.i 2
conv.i.v
call.i draw_rectangle, 5
popz.v
; draw_line_width(2, 36, 637, 36, 2)
push.i 2
conv.i.v
push.i 36
conv.i.v
push.i 637
conv.i.v
push.i 36
conv.i.v
push.i 2
conv.i.v
call.i draw_line_width, 5
popz.v
; draw_circle(16, 344, 6, false); draw_circle(623, 344, 6, false)
push.i 0
conv.i.v
push.i 6
conv.i.v
push.i 344
conv.i.v
push.i 16
conv.i.v
call.i draw_circle, 4
popz.v
push.i 0
conv.i.v
push.i 6
conv.i.v
push.i 344
conv.i.v
push.i 623
conv.i.v
call.i draw_circle, 4
popz.v
; The keys, over the ground.
; draw_set_colour(c_white); draw_set_halign(fa_center)
; draw_text(320, 342, "arrow keys: move   space: sound   enter: the crates' room"); draw_set_halign(fa_left)
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 1
conv.i.v
call.i draw_set_halign, 1
popz.v
push.s "arrow keys: move   space: sound   enter: the crates' room"
conv.s.v
push.i 342
conv.i.v
push.i 320
conv.i.v
call.i draw_text, 3
popz.v
push.i 0
conv.i.v
call.i draw_set_halign, 1
popz.v
