; The player's head hits the tile at a point: a coin block there pays a coin
; and becomes a used block (the level's tilemap changes, and a saved game
; keeps the change).
;   var t = tilemap_get_at_pixel(global.tm, argument0, argument1)
;   if (t <= 0 || tile_get_index(t) != 4) return false
push.v builtin.argument1
push.v builtin.argument0
push.v global.tm
call.i tilemap_get_at_pixel, 3
pop.v.v local.t
push.v local.t
push.i 0
set.i.v gt
bf no
push.v local.t
call.i tile_get_index, 1
push.i 4
set.i.v eq
bf no
;   tilemap_set_at_pixel(global.tm, tile_set_index(t, 5), argument0, argument1)
push.v builtin.argument1
push.v builtin.argument0
push.i 5
conv.i.v
push.v local.t
call.i tile_set_index, 2
push.v global.tm
call.i tilemap_set_at_pixel, 4
popz.v
;   var cx = floor(argument0 / 16), cy = floor(argument1 / 16)
push.v builtin.argument0
push.i 16
div.i.v
call.i floor, 1
pop.v.v local.cx
push.v builtin.argument1
push.i 16
div.i.v
call.i floor, 1
pop.v.v local.cy
;   add_coin(cx * 16 + 8, cy * 16 - 8)
push.v local.cy
push.i 16
mul.i.v
push.i 8
sub.i.v
push.v local.cx
push.i 16
mul.i.v
push.i 8
add.i.v
call.i add_coin, 2
popz.v
;   report("coin block " + string(cx) + "," + string(cy) + " pays coin " + string(global.coins), "")
push.s ""
conv.s.v
push.s "coin block "
conv.s.v
push.v local.cx
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.cy
call.i string, 1
add.v.v
push.s " pays coin "
conv.s.v
add.v.v
push.v global.coins
call.i string, 1
add.v.v
call.i report, 2
popz.v
push.i 1
conv.i.v
ret.v
no:
push.i 0
conv.i.v
ret.v
