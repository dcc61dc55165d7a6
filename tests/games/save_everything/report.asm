; Prints, under the title argument0, everything the saves hold: the run
; state, globals of every kind, instances and members of every kind, the
; path, timeline and alarm, layers, the tilemap (found by its layer's name)
; and the view's camera. What a load does not bring back: a ds map's content
; (a ds index is a number; the map lives outside saved games) and a struct
; (saved as its kind alone: a global keeps the struct it holds, a member
; comes back as a struct kind with no struct).
push.s "== "
conv.s.v
push.v builtin.argument0
add.v.v
call.i show_debug_message, 1
popz.v
push.v builtin.room
push.s "room "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v builtin.score
push.s "score "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v builtin.lives
push.s "lives "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v builtin.health
push.s "health "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_real
push.s "g_real "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_text
push.s "g_text "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_big
call.i typeof, 1
push.s "g_big is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_big
push.s "g_big "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_list
call.i typeof, 1
push.s "g_list is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_list
push.s "g_list "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_map
push.s "g_map "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "k"
conv.s.v
push.v global.g_map
call.i ds_map_find_value, 2
push.s "g_map[? k] "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_struct
call.i typeof, 1
push.s "g_struct is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.g_struct
push.v stacktop.hp
push.s "g_struct.hp "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "g_later"
conv.s.v
call.i variable_global_exists, 1
push.s "g_later exists "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 1
conv.i.v
call.i instance_number, 1
push.s "things "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 100102
conv.i.v
call.i instance_exists, 1
push.s "thing 100102 exists "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.x
push.s "thing x "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.y
push.s "thing y "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_real
push.s "m_real "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_text
push.s "m_text "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_big
call.i typeof, 1
push.s "m_big is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_big
push.s "m_big "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_list
push.s "m_list "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_flag
call.i typeof, 1
push.s "m_flag is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_none
call.i typeof, 1
push.s "m_none is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_struct
call.i typeof, 1
push.s "m_struct is "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.m_struct
call.i is_struct, 1
push.s "m_struct is a struct "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.path_index
push.s "path "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.path_position
push.s "path position "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.timeline_index
push.s "timeline "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v 100101.timeline_position
push.s "timeline position "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 0
push.v 100101.alarm[]
push.s "alarm 0 "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
push.s "layer Tiles "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_get_x, 1
push.s "layer Deco x "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_get_visible, 1
push.s "layer Deco visible "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_get_depth, 1
push.s "layer Deco depth "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
push.i 0
set.i.v ge
conv.b.v
push.s "tilemap found "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
call.i tilemap_get, 3
push.s "tile (2, 0) "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 1
conv.i.v
push.i 3
conv.i.v
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
call.i tilemap_get, 3
push.s "tile (3, 1) "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 0
conv.i.v
call.i view_get_camera, 1
call.i camera_get_view_x, 1
push.s "camera x "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.i 0
conv.i.v
call.i view_get_camera, 1
call.i camera_get_view_y, 1
push.s "camera y "
conv.s.v
call.i zsl_Script_say, 2
popz.v
exit.i
