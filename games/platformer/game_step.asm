; The game's clock, the music, the pause menu, the reports, the pictures and
; the end.
;   var f = play_frame() + 1; ds_map_replace(global.session, "frames", f)
call.i play_frame, 0
push.i 1
add.i.v
pop.v.v local.f
push.v local.f
push.s "frames"
conv.s.v
push.v global.session
call.i ds_map_replace, 3
popz.v
;   if (ds_map_find_value(global.session, "loaded")) {
;       ds_map_replace(global.session, "loaded", false)
;       report("loaded", ": " + digest())
;       (a game saved by another run had music this run never played: it starts again, paused with the game)
;       if (global.music >= 0 && !audio_is_playing(global.music)) {
;           start_music(); if (global.paused) audio_pause_sound(global.music) } }
push.s "loaded"
conv.s.v
push.v global.session
call.i ds_map_find_value, 2
conv.v.b
bf clock
push.i 0
conv.i.v
push.s "loaded"
conv.s.v
push.v global.session
call.i ds_map_replace, 3
popz.v
push.s ": "
conv.s.v
call.i digest, 0
add.v.v
push.s "loaded"
conv.s.v
call.i report, 2
popz.v
push.v global.music
push.i 0
set.i.v ge
bf clock
push.v global.music
call.i audio_is_playing, 1
conv.v.b
bt clock
call.i start_music, 0
popz.v
push.v global.paused
conv.v.b
bf clock
push.v global.music
call.i audio_pause_sound, 1
popz.v
;   if (!global.paused) global.frame += 1
clock:
push.v global.paused
conv.v.b
bt music
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
;   if (global.frame == 90 && global.music < 0) start_music()
music:
push.v global.frame
push.i 90
set.i.v eq
bf pause_key
push.v global.music
push.i 0
set.i.v lt
bf pause_key
call.i start_music, 0
popz.v
;   var pad = gamepad_is_connected(0)
;   var pause = keyboard_check_pressed(vk_escape) || (pad && gamepad_button_check_pressed(0, gp_start))
pause_key:
push.i 0
conv.i.v
call.i gamepad_is_connected, 1
pop.v.v local.pad
push.i 27
conv.i.v
call.i keyboard_check_pressed, 1
pop.v.v local.pause
push.v local.pad
conv.v.b
bf pause_read
push.i.w 32778
conv.i.v
push.i 0
conv.i.v
call.i gamepad_button_check_pressed, 2
conv.v.b
bf pause_read
push.i 1
pop.v.i local.pause
;   if (pause) { if (global.paused) resume_game() else pause_game() }
pause_read:
push.v local.pause
conv.v.b
bf menu
push.v global.paused
conv.v.b
bf to_pause
call.i resume_game, 0
popz.v
b reports
to_pause:
call.i pause_game, 0
popz.v
b reports
;   else if (global.paused) {
;       var d = keyboard_check_pressed(vk_down) - keyboard_check_pressed(vk_up)
;       if (pad) d += gamepad_button_check_pressed(0, gp_padd) - gamepad_button_check_pressed(0, gp_padu)
menu:
push.v global.paused
conv.v.b
bf reports
push.i 40
conv.i.v
call.i keyboard_check_pressed, 1
push.i 38
conv.i.v
call.i keyboard_check_pressed, 1
sub.v.v
pop.v.v local.d
push.v local.pad
conv.v.b
bf menu_move
push.v local.d
push.i.w 32782
conv.i.v
push.i 0
conv.i.v
call.i gamepad_button_check_pressed, 2
push.i.w 32781
conv.i.v
push.i 0
conv.i.v
call.i gamepad_button_check_pressed, 2
sub.v.v
add.v.v
pop.v.v local.d
;       if (d != 0) { global.menu = (global.menu + d + 4) mod 4; audio_play_sound(snd_blip, 3, false)
;           report("menu item " + string(global.menu), "") }
menu_move:
push.v local.d
push.i 0
set.i.v ne
bf menu_enter
push.v global.menu
push.v local.d
add.v.v
push.i 4
add.i.v
push.i 4
mod.i.v
pop.v.v global.menu
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 3          ; snd_blip
conv.i.v
call.i audio_play_sound, 3
popz.v
push.s ""
conv.s.v
push.s "menu item "
conv.s.v
push.v global.menu
call.i string, 1
add.v.v
call.i report, 2
popz.v
;       if (keyboard_check_pressed(vk_enter) || (pad && gamepad_button_check_pressed(0, gp_face1))) menu_choose() }
menu_enter:
push.i 13
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bt choose
push.v local.pad
conv.v.b
bf reports
push.i.w 32769
conv.i.v
push.i 0
conv.i.v
call.i gamepad_button_check_pressed, 2
conv.v.b
bf reports
choose:
call.i menu_choose, 0
popz.v
;   if (f == setting("shot1")) screen_save("platformer1.png")  (and the same for shot2 to shot4)
reports:
push.v local.f
push.s "shot1"
conv.s.v
call.i setting, 1
set.v.v eq
bf shot2
push.s "platformer1.png"
conv.s.v
call.i screen_save, 1
popz.v
shot2:
push.v local.f
push.s "shot2"
conv.s.v
call.i setting, 1
set.v.v eq
bf shot3
push.s "platformer2.png"
conv.s.v
call.i screen_save, 1
popz.v
shot3:
push.v local.f
push.s "shot3"
conv.s.v
call.i setting, 1
set.v.v eq
bf shot4
push.s "platformer3.png"
conv.s.v
call.i screen_save, 1
popz.v
shot4:
push.v local.f
push.s "shot4"
conv.s.v
call.i setting, 1
set.v.v eq
bf the_end
push.s "platformer4.png"
conv.s.v
call.i screen_save, 1
popz.v
;   if (f == setting("end")) { report("the end", ": " + digest()); game_end() }
the_end:
push.v local.f
push.s "end"
conv.s.v
call.i setting, 1
set.v.v eq
bf done
push.s ": "
conv.s.v
call.i digest, 0
add.v.v
push.s "the end"
conv.s.v
call.i report, 2
popz.v
call.i game_end, 0
popz.v
done:
