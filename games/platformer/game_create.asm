; The game's state, the session map (what a loaded game leaves as it is: the
; frames played and whether a load was just applied), the level's tilemap
; and the speed; and, to continue, the saved game.
;   global.coins = 0; global.deaths = 0; global.frame = 0; global.paused = false; global.menu = 0
;   global.menu_input = false; global.music = -1
push.i 0
pop.v.i global.coins
push.i 0
pop.v.i global.deaths
push.i 0
pop.v.i global.frame
push.i 0
pop.v.i global.paused
push.i 0
pop.v.i global.menu
push.i 0
pop.v.i global.menu_input
push.i -1
pop.v.i global.music
;   global.session = ds_map_create(); ds_map_add(global.session, "frames", 0); ds_map_add(global.session, "loaded", false)
call.i ds_map_create, 0
pop.v.v global.session
push.i 0
conv.i.v
push.s "frames"
conv.s.v
push.v global.session
call.i ds_map_add, 3
popz.v
push.i 0
conv.i.v
push.s "loaded"
conv.s.v
push.v global.session
call.i ds_map_add, 3
popz.v
;   global.tm = layer_tilemap_get_id(layer_get_id("Tiles"))
push.s "Tiles"
conv.s.v
call.i layer_get_id, 1
call.i layer_tilemap_get_id, 1
pop.v.v global.tm
;   game_set_speed(setting("speed"), gamespeed_fps)
push.i 0
conv.i.v
push.s "speed"
conv.s.v
call.i setting, 1
call.i game_set_speed, 2
popz.v
;   show_debug_message("platformer: start with " + (gamepad_is_connected(0) ? "a gamepad" : "the keyboard")
;       + ", level " + string(room_width) + "x" + string(room_height) + ", tiles "
;       + string(tilemap_get_width(global.tm)) + "x" + string(tilemap_get_height(global.tm)))
push.s "platformer: start with "
conv.s.v
push.i 0
conv.i.v
call.i gamepad_is_connected, 1
conv.v.b
bf keyboard
push.s "a gamepad"
conv.s.v
b input_named
keyboard:
push.s "the keyboard"
conv.s.v
input_named:
add.v.v
push.s ", level "
conv.s.v
add.v.v
push.v builtin.room_width
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.room_height
call.i string, 1
add.v.v
push.s ", tiles "
conv.s.v
add.v.v
push.v global.tm
call.i tilemap_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v global.tm
call.i tilemap_get_height, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
;   if (setting("continue") && file_exists("platformer.sav")) load_game()
push.s "continue"
conv.s.v
call.i setting, 1
conv.v.b
bf done
push.s "platformer.sav"
conv.s.v
call.i file_exists, 1
conv.v.b
bf done
call.i load_game, 0
popz.v
done:
