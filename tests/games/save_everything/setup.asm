; The state the saves hold. Globals of every kind: a real, a string, an
; int64 beyond a double's reach, an array holding an array, a ds index (a
; number: the map itself lives outside saved games) and a struct.
push.d 1.5
conv.d.v
pop.v.v global.g_real
push.s "hello"
conv.s.v
pop.v.v global.g_text
push.s "9007199254740993"
conv.s.v
call.i int64, 1
pop.v.v global.g_big
; g_list = [4, ["deep", 5]]
push.i 5
conv.i.v
push.s "deep"
conv.s.v
call.i @@NewZSLArray@@, 2
push.i 4
conv.i.v
call.i @@NewZSLArray@@, 2
pop.v.v global.g_list
call.i ds_map_create, 0
pop.v.v global.g_map
push.s "first"
conv.s.v
push.s "k"
conv.s.v
push.v global.g_map
call.i ds_map_add, 3
popz.v
push.s "{\"hp\": 5}"
conv.s.v
call.i json_parse, 1
pop.v.v global.g_struct
; Members of every kind on thing 100101.
push.d 2.5
conv.d.v
pop.v.v 100101.m_real
push.s "words"
conv.s.v
pop.v.v 100101.m_text
push.s "-1234567890123456789"
conv.s.v
call.i int64, 1
pop.v.v 100101.m_big
; m_list = [1, "two", [3]]
push.i 3
conv.i.v
call.i @@NewZSLArray@@, 1
push.s "two"
conv.s.v
push.i 1
conv.i.v
call.i @@NewZSLArray@@, 3
pop.v.v 100101.m_list
push.i 1
conv.i.v
call.i bool, 1
pop.v.v 100101.m_flag
; a value never set: undefined
push.s "nothing"
conv.s.v
push.v global.g_map
call.i ds_map_find_value, 2
pop.v.v 100101.m_none
push.s "{\"hp\": 7}"
conv.s.v
call.i json_parse, 1
pop.v.v 100101.m_struct
; with (100101): a path (relative, held still) at a quarter, a timeline at
; 3, an alarm
push.i 100101
pushenv done
body:
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i path_start, 4
popz.v
push.d 0.25
conv.d.v
pop.v.v self.path_position
; where the path's next step puts it: a quarter of its 40 pixels on
push.i 18
conv.i.v
pop.v.v self.x
push.i 0
conv.i.v
pop.v.v self.timeline_index
push.i 3
conv.i.v
pop.v.v self.timeline_position
push.i 50
conv.i.v
push.i 0
pop.v.v self.alarm[]
done:
popenv body
; layers, the tilemap, the view's camera, the run state
push.i 7
conv.i.v
push.s "Deco"
conv.s.v
call.i layer_get_id, 1
call.i layer_x, 2
popz.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.i 2
conv.i.v
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
call.i tilemap_set, 4
popz.v
push.i 4
conv.i.v
push.i 8
conv.i.v
push.i 0
conv.i.v
call.i view_get_camera, 1
call.i camera_set_view_pos, 3
popz.v
push.i 42
pop.v.i builtin.score
push.i 3
pop.v.i builtin.lives
push.i 75
pop.v.i builtin.health
exit.i
