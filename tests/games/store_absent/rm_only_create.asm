; A game without a store application id: the store never starts, each
; steam_* built-in gives its fixed "not available" result, and a string given
; to steam_activate_overlay still raises the argument error.
; show_debug_message(steam_initialised())
call.i steam_initialised, 0
call.i show_debug_message, 1
popz.v
; show_debug_message("[" + steam_get_persona_name() + "]")
push.s "["
conv.s.v
call.i steam_get_persona_name, 0
add.v.v
push.s "]"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message(steam_is_overlay_enabled())
call.i steam_is_overlay_enabled, 0
call.i show_debug_message, 1
popz.v
; show_debug_message(steam_get_user_steam_id())
call.i steam_get_user_steam_id, 0
call.i show_debug_message, 1
popz.v
; show_debug_message(steam_activate_overlay_browser("https://example.invalid/"))
push.s "https://example.invalid/"
conv.s.v
call.i steam_activate_overlay_browser, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(steam_get_user_persona_name(42))
push.i 42
conv.i.v
call.i steam_get_user_persona_name, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(steam_stats_ready())
call.i steam_stats_ready, 0
call.i show_debug_message, 1
popz.v
; steam_activate_overlay("Friends") raises
push.s "Friends"
conv.s.v
call.i steam_activate_overlay, 1
popz.v
