; Everything the saves hold, changed: globals (a new one too), members,
; the path, timeline and alarm, instances (one destroyed, two made), layers,
; the tilemap, the camera and the run state.
push.i -1
conv.i.v
pop.v.v global.g_real
push.s "changed"
conv.s.v
pop.v.v global.g_text
push.i 0
conv.i.v
call.i int64, 1
pop.v.v global.g_big
push.s "no longer a list"
conv.s.v
pop.v.v global.g_list
push.s "second"
conv.s.v
push.s "k"
conv.s.v
push.v global.g_map
call.i ds_map_replace, 3
popz.v
; g_struct.hp = 9: the struct itself changes
push.i 9
conv.i.v
push.v global.g_struct
pop.v.v stacktop.hp
push.i 1
conv.i.v
pop.v.v global.g_later
push.i 0
conv.i.v
pop.v.v 100101.m_real
push.i 0
conv.i.v
pop.v.v 100101.m_text
push.i 0
conv.i.v
pop.v.v 100101.m_big
push.i 0
conv.i.v
pop.v.v 100101.m_list
push.i 0
conv.i.v
pop.v.v 100101.m_flag
push.i 0
conv.i.v
pop.v.v 100101.m_none
push.i 0
conv.i.v
pop.v.v 100101.m_struct
push.i 30
conv.i.v
pop.v.v 100101.x
push.i 100101
pushenv done
body:
push.d 0.75
conv.d.v
pop.v.v self.path_position
push.i 9
conv.i.v
pop.v.v self.timeline_position
push.i 2
conv.i.v
push.i 0
pop.v.v self.alarm[]
done:
popenv body
push.i 100102
conv.i.v
call.i instance_destroy, 1
popz.v
push.i 1
conv.i.v
push.s "Things"
conv.s.v
push.i 40
conv.i.v
push.i 40
conv.i.v
call.i instance_create_layer, 4
popz.v
push.i 1
conv.i.v
push.s "Things"
conv.s.v
push.i 44
conv.i.v
push.i 44
conv.i.v
call.i instance_create_layer, 4
popz.v
push.i 12
conv.i.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_x, 2
popz.v
push.i 0
conv.i.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_set_visible, 2
popz.v
push.i 60
conv.i.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_depth, 2
popz.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.i 0
conv.i.v
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
call.i tilemap_set, 4
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i view_get_camera, 1
call.i camera_set_view_pos, 3
popz.v
push.i 1
pop.v.i builtin.score
push.i 9
pop.v.i builtin.lives
push.i 5
pop.v.i builtin.health
exit.i
