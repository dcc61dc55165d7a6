; Every sprite in a grid of 48 x 16 cells, in probe order.
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "spr_rgb"
conv.s.v
call.i asset_get_index, 1
call.i draw_sprite, 4
popz.v
push.i 0
conv.i.v
push.i 48
conv.i.v
push.i 0
conv.i.v
push.v global.png
call.i draw_sprite, 4
popz.v
push.i 0
conv.i.v
push.i 96
conv.i.v
push.i 0
conv.i.v
push.v global.jpg
call.i draw_sprite, 4
popz.v
push.i 0
conv.i.v
push.i 144
conv.i.v
push.i 0
conv.i.v
push.v global.gif
call.i draw_sprite, 4
popz.v
push.i 16
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "spr_grey"
conv.s.v
call.i asset_get_index, 1
call.i draw_sprite, 4
popz.v
push.i 16
conv.i.v
push.i 48
conv.i.v
push.i 0
conv.i.v
push.v global.web
call.i draw_sprite, 4
popz.v
push.i 16
conv.i.v
push.i 96
conv.i.v
push.i 0
conv.i.v
push.v global.dupfile
call.i draw_sprite, 4
popz.v
push.i 16
conv.i.v
push.i 144
conv.i.v
push.i 1
conv.i.v
push.v global.dupfile
call.i draw_sprite, 4
popz.v
push.i 32
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.dupadded
call.i draw_sprite, 4
popz.v
push.i 32
conv.i.v
push.i 48
conv.i.v
push.i 0
conv.i.v
push.v global.grabbed
call.i draw_sprite, 4
popz.v
