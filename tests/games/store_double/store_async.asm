; ev_web_steam: the persona-name answer, whether it carries the request's id,
; then the overlay state the pump has seen by now; ends the game.
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "persona_name"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.request
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
call.i steam_is_overlay_activated, 0
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
