; The room as it should look: four corner squares (red, green, blue, white),
; a yellow bar down the middle and the red-green-blue sprite over it.
push.i 255
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 15
conv.i.v
push.i 15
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
push.i 15
conv.i.v
push.i 127
conv.i.v
push.i 0
conv.i.v
push.i 112
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 16711680
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 47
conv.i.v
push.i 15
conv.i.v
push.i 32
conv.i.v
push.i 0
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 47
conv.i.v
push.i 127
conv.i.v
push.i 32
conv.i.v
push.i 112
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 65535
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 47
conv.i.v
push.i 67
conv.i.v
push.i 0
conv.i.v
push.i 60
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 16
conv.i.v
push.i 40
conv.i.v
push.i 0
conv.i.v
push.s "spr_rgb"
conv.s.v
call.i asset_get_index, 1
call.i draw_sprite, 4
popz.v
