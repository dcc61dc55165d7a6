; The asset built-ins as a game calls them: lookups across kinds, tags,
; texture residency with the texture log, and running scripts by id.
; show_debug_message(string(asset_get_type("thing")))
push.s "thing"
conv.s.v
call.i asset_get_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_index("thing")))
push.s "thing"
conv.s.v
call.i asset_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_type("spr_ball")))
push.s "spr_ball"
conv.s.v
call.i asset_get_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_index("spr_ball")))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_type("ts_ground")))
push.s "ts_ground"
conv.s.v
call.i asset_get_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_index("scr_count")))
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_index("zsl_Script_scr_count")))
push.s "zsl_Script_scr_count"
conv.s.v
call.i asset_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_type("scr_count")))
push.s "scr_count"
conv.s.v
call.i asset_get_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_index("c_red")))
push.s "c_red"
conv.s.v
call.i asset_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_index("nothing_here")))
push.s "nothing_here"
conv.s.v
call.i asset_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_get_type("nothing_here")))
push.s "nothing_here"
conv.s.v
call.i asset_get_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_add_tags("spr_ball", "shiny")))
push.s "shiny"
conv.s.v
push.s "spr_ball"
conv.s.v
call.i asset_add_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_add_tags("spr_ball", "shiny")))
push.s "shiny"
conv.s.v
push.s "spr_ball"
conv.s.v
call.i asset_add_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_has_tags("spr_ball", "never_seen")))
push.s "never_seen"
conv.s.v
push.s "spr_ball"
conv.s.v
call.i asset_has_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_has_any_tag("spr_ball", "never_seen")))
push.s "never_seen"
conv.s.v
push.s "spr_ball"
conv.s.v
call.i asset_has_any_tag, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_has_any_tag("spr_ball", "shiny")))
push.s "shiny"
conv.s.v
push.s "spr_ball"
conv.s.v
call.i asset_has_any_tag, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_has_tags("thing", "shiny")))
push.s "shiny"
conv.s.v
push.s "thing"
conv.s.v
call.i asset_has_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_add_tags("spr_ball", 5)))
push.i 5
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_add_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_has_tags(1, "shiny", 1)))
push.i 1
conv.i.v
push.s "shiny"
conv.s.v
push.i 1
conv.i.v
call.i asset_has_tags, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tag_get_assets("shiny")))
push.s "shiny"
conv.s.v
call.i tag_get_assets, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_is_ready("no_group")))
push.s "no_group"
conv.s.v
call.i texture_is_ready, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_debug_messages(2)))
push.i 2
conv.i.v
call.i texture_debug_messages, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_prefetch(0)))
push.i 0
conv.i.v
call.i texture_prefetch, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_is_ready(0)))
push.i 0
conv.i.v
call.i texture_is_ready, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_flush(0)))
push.i 0
conv.i.v
call.i texture_flush, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_is_ready(0)))
push.i 0
conv.i.v
call.i texture_is_ready, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_debug_messages(1)))
push.i 1
conv.i.v
call.i texture_debug_messages, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_prefetch(0)))
push.i 0
conv.i.v
call.i texture_prefetch, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_flush(0)))
push.i 0
conv.i.v
call.i texture_flush, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(texture_debug_messages(0)))
push.i 0
conv.i.v
call.i texture_debug_messages, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_exists(0)))
push.i 0
conv.i.v
call.i script_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_exists(100000)))
push.i 100000
conv.i.v
call.i script_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_get_name(100000)))
push.i 100000
conv.i.v
call.i script_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_get_name(-1)))
push.i -1
conv.i.v
call.i script_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_get_name(99999)))
push.i 99999
conv.i.v
call.i script_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(zsl_Script_scr_outer(7)))
push.i 7
conv.i.v
call.i zsl_Script_scr_outer, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; global.arr = [10, 11, 12, 13, 14]
push.i 0
conv.i.v
call.i array_create, 1
pop.v.v global.arr
; array_push(global.arr, 10, 11, 12, 13, 14)
push.i 14
conv.i.v
push.i 13
conv.i.v
push.i 12
conv.i.v
push.i 11
conv.i.v
push.i 10
conv.i.v
push.v global.arr
call.i array_push, 6
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"))))
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"), global.arr)))
push.v global.arr
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"), global.arr, 5)))
push.i 5
conv.i.v
push.v global.arr
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"), global.arr, 1, 2)))
push.i 2
conv.i.v
push.i 1
conv.i.v
push.v global.arr
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_first"), global.arr, 1, 2)))
push.i 2
conv.i.v
push.i 1
conv.i.v
push.v global.arr
push.s "scr_first"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"), global.arr, 1, 10)))
push.i 10
conv.i.v
push.i 1
conv.i.v
push.v global.arr
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_first"), global.arr, 4, 10)))
push.i 10
conv.i.v
push.i 4
conv.i.v
push.v global.arr
push.s "scr_first"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
