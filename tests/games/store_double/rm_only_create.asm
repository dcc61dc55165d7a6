; A game with a store application id, run with the store test double: the
; store starts while the built-ins are registered and answers the user,
; application and overlay built-ins. Opening the friends overlay makes the
; double report the overlay active at the next frame's pump.
call.i steam_initialised, 0
call.i show_debug_message, 1
popz.v
call.i steam_get_persona_name, 0
call.i show_debug_message, 1
popz.v
call.i steam_get_app_id, 0
call.i show_debug_message, 1
popz.v
call.i steam_get_user_account_id, 0
call.i show_debug_message, 1
popz.v
call.i steam_is_user_logged_on, 0
call.i show_debug_message, 1
popz.v
; steam_activate_overlay(6) and (-1) open nothing
push.i 6
conv.i.v
call.i steam_activate_overlay, 1
call.i show_debug_message, 1
popz.v
push.i -1
conv.i.v
call.i steam_activate_overlay, 1
call.i show_debug_message, 1
popz.v
; steam_activate_overlay(ov_friends)
push.i 0
conv.i.v
call.i steam_activate_overlay, 1
call.i show_debug_message, 1
popz.v
call.i steam_is_overlay_activated, 0
call.i show_debug_message, 1
popz.v
; global.request = steam_get_user_persona_name(42): the double knows the name
push.i 42
conv.i.v
call.i steam_get_user_persona_name, 1
pop.v.v global.request
