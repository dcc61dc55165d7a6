; Whether the level's tile under a point stops the player: tiles 1 to 5
; (grass, earth, brick, coin block, used block) are solid; empty cells,
; decoration and points outside the map are not.
;   var t = tilemap_get_at_pixel(global.tm, argument0, argument1)
;   return t > 0 && tile_get_index(t) <= 5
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
push.i 5
set.i.v le
bf no
push.i 1
conv.i.v
ret.v
no:
push.i 0
conv.i.v
ret.v
