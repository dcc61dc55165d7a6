; The ramp's ground (the chain has no picture of its own) and the pulley's
; ropes over its two wheels.
;   draw_set_colour(make_colour_rgb(120, 200, 140))
;   draw_line_width(8, 96, 150, 176, 2) and on through (260, 222), (340, 230), (420, 212) to (472, 150)
push.i.w 9226360
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 2
conv.i.v
push.i 176
conv.i.v
push.i 150
conv.i.v
push.i 96
conv.i.v
push.i 8
conv.i.v
call.i draw_line_width, 5
popz.v
push.i 2
conv.i.v
push.i 222
conv.i.v
push.i 260
conv.i.v
push.i 176
conv.i.v
push.i 150
conv.i.v
call.i draw_line_width, 5
popz.v
push.i 2
conv.i.v
push.i 230
conv.i.v
push.i 340
conv.i.v
push.i 222
conv.i.v
push.i 260
conv.i.v
call.i draw_line_width, 5
popz.v
push.i 2
conv.i.v
push.i 212
conv.i.v
push.i 420
conv.i.v
push.i 230
conv.i.v
push.i 340
conv.i.v
call.i draw_line_width, 5
popz.v
push.i 2
conv.i.v
push.i 150
conv.i.v
push.i 472
conv.i.v
push.i 212
conv.i.v
push.i 420
conv.i.v
call.i draw_line_width, 5
popz.v
;   draw_set_colour(make_colour_rgb(190, 190, 190))
;   draw_line(400, 10, inst_load1.x, inst_load1.y); draw_line(440, 10, inst_load2.x, inst_load2.y); draw_line(400, 10, 440, 10)
push.i.w 12500670
conv.i.v
call.i draw_set_colour, 1
popz.v
push.v 100054.y   ; inst_load1
push.v 100054.x
push.i 10
conv.i.v
push.i 400
conv.i.v
call.i draw_line, 4
popz.v
push.v 100055.y   ; inst_load2
push.v 100055.x
push.i 10
conv.i.v
push.i 440
conv.i.v
call.i draw_line, 4
popz.v
push.i 10
conv.i.v
push.i 440
conv.i.v
push.i 10
conv.i.v
push.i 400
conv.i.v
call.i draw_line, 4
popz.v
