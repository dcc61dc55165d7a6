; The level's tilemap by its layer's name, every frame: a loaded game brings
; the layer back with new element ids.
;   global.tm = layer_tilemap_get_id(layer_get_id("Tiles"))
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
pop.v.v global.tm
