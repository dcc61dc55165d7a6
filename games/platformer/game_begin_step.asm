; The level's tilemap by its layer's name, every frame: a loaded game brings
; the layer back with new element ids. No menu choice has taken this frame's
; input yet.
;   global.tm = layer_tilemap_get_id(layer_get_id("Tiles")); global.menu_input = false
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
pop.v.v global.tm
push.i 0
pop.v.i global.menu_input
