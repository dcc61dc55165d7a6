; The ramp as one line: the cart, its front wheel's turn, the pulley's two
; loads (heights) and the bell's rings.
;   return "cart " + xy(inst_cart.x, inst_cart.y) + "/" + string(round(inst_cart.image_angle))
;       + ", wheel " + string(round(inst_wheel2.image_angle)) + ", loads " + string(round(inst_load1.y))
;       + " and " + string(round(inst_load2.y)) + ", rings " + string(global.rings)
push.s "cart "
conv.s.v
push.v 100051.y   ; inst_cart
push.v 100051.x
call.i xy, 2
add.v.v
push.s "/"
conv.s.v
add.v.v
push.v 100051.image_angle
call.i round, 1
call.i string, 1
add.v.v
push.s ", wheel "
conv.s.v
add.v.v
push.v 100053.image_angle   ; inst_wheel2
call.i round, 1
call.i string, 1
add.v.v
push.s ", loads "
conv.s.v
add.v.v
push.v 100054.y   ; inst_load1
call.i round, 1
call.i string, 1
add.v.v
push.s " and "
conv.s.v
add.v.v
push.v 100055.y   ; inst_load2
call.i round, 1
call.i string, 1
add.v.v
push.s ", rings "
conv.s.v
add.v.v
push.v global.rings
call.i string, 1
add.v.v
ret.v
