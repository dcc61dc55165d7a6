; The ball's own shape in yellow: a square about its body.
push.i 65535
conv.i.v
call.i draw_set_colour, 1
popz.v
call.i physics_draw_debug, 0
popz.v
