; Four 32-pixel columns: red, green, blue, white; then the report.
push.i 255
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 31
conv.i.v
push.i 31
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 65280
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 31
conv.i.v
push.i 63
conv.i.v
push.i 0
conv.i.v
push.i 32
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 16711680
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 31
conv.i.v
push.i 95
conv.i.v
push.i 0
conv.i.v
push.i 64
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 31
conv.i.v
push.i 127
conv.i.v
push.i 0
conv.i.v
push.i 96
conv.i.v
call.i draw_rectangle, 5
popz.v
push.v self.frames
push.i 2
set.i.v eq
bf skip
push.s "draw"
conv.s.v
call.i zsl_Script_report, 1
popz.v
skip:
