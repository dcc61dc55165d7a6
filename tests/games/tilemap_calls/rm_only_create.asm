; Tilemaps, tile words and tile elements as a game's code reads and edits them.
; m = layer_tilemap_get_id("TILES")
push.s "TILES"
conv.s.v
call.i layer_tilemap_get_id, 1
pop.v.v global.m
; show_debug_message(string(m))
push.v global.m
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tilemap_exists("tiles", m)))
push.v global.m
push.s "tiles"
conv.s.v
call.i layer_tilemap_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_width(m)))
push.v global.m
call.i tilemap_get_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_height(m)))
push.v global.m
call.i tilemap_get_height, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_tile_width(m)))
push.v global.m
call.i tilemap_get_tile_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get(m, 3, 0)))
push.i 0
conv.i.v
push.i 3
conv.i.v
push.v global.m
call.i tilemap_get, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get(m, 4, 0)))
push.i 0
conv.i.v
push.i 4
conv.i.v
push.v global.m
call.i tilemap_get, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_at_pixel(m, 31.999, 0)))
push.i 0
conv.i.v
push.d 31.999
conv.d.v
push.v global.m
call.i tilemap_get_at_pixel, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_at_pixel(m, 32, 0)))
push.i 0
conv.i.v
push.i 32
conv.i.v
push.v global.m
call.i tilemap_get_at_pixel, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_cell_x_at_pixel(m, 20, 9)))
push.i 9
conv.i.v
push.i 20
conv.i.v
push.v global.m
call.i tilemap_get_cell_x_at_pixel, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_cell_y_at_pixel(m, 20, 9)))
push.i 9
conv.i.v
push.i 20
conv.i.v
push.v global.m
call.i tilemap_get_cell_y_at_pixel, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_set(m, 2, 1, 1)))
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 2
conv.i.v
push.v global.m
call.i tilemap_set, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_set(m, 5, 1, 1)))
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 5
conv.i.v
push.v global.m
call.i tilemap_set, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get(m, 1, 1)))
push.i 1
conv.i.v
push.i 1
conv.i.v
push.v global.m
call.i tilemap_get, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_set_at_pixel(m, -2147483646, 1, 1)))
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i -2147483646
conv.i.v
push.v global.m
call.i tilemap_set_at_pixel, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get(m, 0, 0)))
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.m
call.i tilemap_get, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_mask(m)))
push.v global.m
call.i tilemap_get_mask, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_global_mask()))
call.i tilemap_get_global_mask, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_set_index(268435457, 5)))
push.i 5
conv.i.v
push.i 268435457
conv.i.v
call.i tile_set_index, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_set_index(0, 524288)))
push.i 524288
conv.i.v
push.i 0
conv.i.v
call.i tile_set_index, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_set_empty(-2147483647)))
push.i -2147483647
conv.i.v
call.i tile_set_empty, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_set_flip(0, 0.51)))
push.d 0.51
conv.d.v
push.i 0
conv.i.v
call.i tile_set_flip, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_set_flip(536870912, 0.5)))
push.d 0.5
conv.d.v
push.i 536870912
conv.i.v
call.i tile_set_flip, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_get_empty(1879048192)))
push.i 1879048192
conv.i.v
call.i tile_get_empty, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_get_index(536870913)))
push.i 536870913
conv.i.v
call.i tile_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tile_get_flip(536870913)))
push.i 536870913
conv.i.v
call.i tile_get_flip, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; t = layer_tilemap_create("Deco", 0, 0, 0, 2, 2)
push.i 2
conv.i.v
push.i 2
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "Deco"
conv.s.v
call.i layer_tilemap_create, 6
pop.v.v global.t
; show_debug_message(string(tilemap_set_width(t, 0)))
push.i 0
conv.i.v
push.v global.t
call.i tilemap_set_width, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tilemap_get_width(t)))
push.v global.t
call.i tilemap_get_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tilemap_get_id("Deco")))
push.s "Deco"
conv.s.v
call.i layer_tilemap_get_id, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; e = layer_tile_create("Deco", 4, 5, 0, 8, 0, 8, 8)
push.i 8
conv.i.v
push.i 8
conv.i.v
push.i 0
conv.i.v
push.i 8
conv.i.v
push.i 0
conv.i.v
push.i 5
conv.i.v
push.i 4
conv.i.v
push.s "Deco"
conv.s.v
call.i layer_tile_create, 8
pop.v.v global.e
; show_debug_message(string(layer_tile_get_visible(e)))
push.v global.e
call.i layer_tile_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_get_region(e)))
push.v global.e
call.i layer_tile_get_region, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_blend(e, -1)))
push.i -1
conv.i.v
push.v global.e
call.i layer_tile_blend, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_get_blend(e)))
push.v global.e
call.i layer_tile_get_blend, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_exists(e)))
push.v global.e
call.i layer_tile_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_exists("Tiles", e)))
push.v global.e
push.s "Tiles"
conv.s.v
call.i layer_tile_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_create("nowhere", 0, 0, 0, 0, 0, 1, 1)))
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "nowhere"
conv.s.v
call.i layer_tile_create, 8
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_get_region(99999)))
push.i 99999
conv.i.v
call.i layer_tile_get_region, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_destroy(e)))
push.v global.e
call.i layer_tile_destroy, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_tile_exists(e)))
push.v global.e
call.i layer_tile_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
