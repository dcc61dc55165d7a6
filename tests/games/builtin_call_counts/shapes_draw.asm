; draw_roundrect_ext(x1, y1, x2, y2, xradius, yradius, outline): registered
; with five arguments, its handler reads seven. In white: a filled one on the
; left, an outlined one on the right.
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 6
conv.i.v
push.i 6
conv.i.v
push.i 27
conv.i.v
push.i 27
conv.i.v
push.i 4
conv.i.v
push.i 4
conv.i.v
call.i draw_roundrect_ext, 7
popz.v
push.i 1
conv.i.v
push.i 6
conv.i.v
push.i 6
conv.i.v
push.i 27
conv.i.v
push.i 59
conv.i.v
push.i 4
conv.i.v
push.i 36
conv.i.v
call.i draw_roundrect_ext, 7
popz.v
