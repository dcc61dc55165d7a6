; The platform-service built-ins as a game made for several targets calls
; them: other platforms' names answer -1, the inert services their defaults,
; the tile names their console lines; a virtual-key handle of 0 ends the game
; with its error.
; show_debug_message(string(psn_tick(1, "pad")))
push.s "pad"
conv.s.v
push.i 1
conv.i.v
call.i psn_tick, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(switch_controller_get_default joycon_assignment()))
call.i switch_controller_get_default joycon_assignment, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(psn_account_id_for_pad(0)))
push.i 0
conv.i.v
call.i psn_account_id_for_pad, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(ads_get_display_width(4)))
push.i 4
conv.i.v
call.i ads_get_display_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(cloud_string_save(1, "slot")))
push.s "slot"
conv.s.v
push.i 1
conv.i.v
call.i cloud_string_save, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; analytics_event_ext("level", "score", 10, "unpaired")
push.s "unpaired"
conv.s.v
push.i 10
conv.i.v
push.s "score"
conv.s.v
push.s "level"
conv.s.v
call.i analytics_event_ext, 4
popz.v
; zsl_release_mode(0.5); application_surface_enable(0.5)
push.d 0.5
conv.d.v
call.i zsl_release_mode, 1
popz.v
push.d 0.5
conv.d.v
call.i application_surface_enable, 1
popz.v
; show_debug_message(string(application_surface_is_enabled()))
call.i application_surface_is_enabled, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(code_is_compiled()))
call.i code_is_compiled, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; winphone_tile_title("Korvelt"); winphone_tile_title(3)
push.s "Korvelt"
conv.s.v
call.i winphone_tile_title, 1
popz.v
push.i 3
conv.i.v
call.i winphone_tile_title, 1
popz.v
; virtual_key_delete(0)
push.i 0
conv.i.v
call.i virtual_key_delete, 1
popz.v
