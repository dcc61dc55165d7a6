; A cyan 8 x 8 square in the window's top-right corner, drawn in GUI space
; whatever the view shows.
; draw_set_colour(make_colour_rgb(0, 255, 255))
push.i 16776960
conv.i.v
call.i draw_set_colour, 1
popz.v
; draw_rectangle(56, 0, 63, 7, false)
push.i 0
conv.i.v
push.i 7
conv.i.v
push.i 63
conv.i.v
push.i 0
conv.i.v
push.i 56
conv.i.v
call.i draw_rectangle, 5
popz.v
