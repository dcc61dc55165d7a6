; Draws one mirrored tile and the hidden tilemap at fixed places, at the
; instance's depth.
; draw_tile(bg_tiles, 1 | tile_mirror, 0, 48, 4)
push.i 4
conv.i.v
push.i 48
conv.i.v
push.i 0
conv.i.v
push.i 268435457
conv.i.v
push.i 0
conv.i.v
call.i draw_tile, 5
popz.v
; draw_tilemap(the Tiles layer's tilemap, 4, 20)
push.i 20
conv.i.v
push.i 4
conv.i.v
push.i 1
conv.i.v
call.i draw_tilemap, 3
popz.v
