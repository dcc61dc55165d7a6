; The frame's work by the game's state: the intro until its sequence ends
; (Enter skips it),
; the menu (Up, Down, Enter), the help page (Escape), the puzzle (the
; arrows slide tiles, U takes one back, Escape saves and leaves); dialogs
; answer in the dialog event. Then the pictures and the end.
;   global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
;   if (global.state == "intro") {
push.v global.state
push.s "intro"
conv.s.v
set.v.v eq
bf else1
;       if (keyboard_check_pressed(vk_enter) && !layer_sequence_is_finished(global.intro)) {
push.i 13        ; vk_enter
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else2
push.v global.intro
call.i layer_sequence_is_finished, 1
conv.v.b
not.b
bf else2
;           layer_sequence_headpos(global.intro, layer_sequence_get_length(global.intro))
push.v global.intro
call.i layer_sequence_get_length, 1
push.v global.intro
call.i layer_sequence_headpos, 2
popz.v
;           report("intro skipped at its frame " + string(layer_sequence_get_headpos(global.intro)))
push.s "intro skipped at its frame "
conv.s.v
push.v global.intro
call.i layer_sequence_get_headpos, 1
call.i string, 1
add.v.v
call.i report, 1
popz.v
else2:
;       if (layer_sequence_is_finished(global.intro)) {
push.v global.intro
call.i layer_sequence_is_finished, 1
conv.v.b
bf else3
;           layer_sequence_destroy(global.intro)
push.v global.intro
call.i layer_sequence_destroy, 1
popz.v
;           global.state = "menu"
push.s "menu"
conv.s.v
pop.v.v global.state
;           global.panel_time = 0
push.i 0
pop.v.i global.panel_time
;           report("intro over, the menu enters")
push.s "intro over, the menu enters"
conv.s.v
call.i report, 1
popz.v
else3:
b endif4
else1:
;   } else if (global.state == "menu") {
push.v global.state
push.s "menu"
conv.s.v
set.v.v eq
bf else5
;       global.panel_time += 1
push.v global.panel_time
push.i 1
add.i.v
pop.v.v global.panel_time
;       global.menu_time += 1
push.v global.menu_time
push.i 1
add.i.v
pop.v.v global.menu_time
;       var d = keyboard_check_pressed(vk_down) - keyboard_check_pressed(vk_up)
push.i 40        ; vk_down
conv.i.v
call.i keyboard_check_pressed, 1
push.i 38        ; vk_up
conv.i.v
call.i keyboard_check_pressed, 1
sub.v.v
pop.v.v local.d
;       if (global.dialog >= 0)
push.v global.dialog
push.i 0
set.i.v ge
bf else6
;           d = 0
push.i 0
pop.v.i local.d
else6:
;       if (d != 0) {
push.v local.d
push.i 0
set.i.v ne
bf else7
;           global.menu_from = global.menu
push.v global.menu
pop.v.v global.menu_from
;           global.menu = (global.menu + d + 4) mod 4
push.v global.menu
push.v local.d
add.v.v
push.i 4
add.i.v
push.i 4
mod.i.v
pop.v.v global.menu
;           global.menu_time = 0
push.i 0
pop.v.i global.menu_time
;           audio_play_sound(snd_blip, 3, false)
push.i 0
conv.i.b
conv.b.v
push.i 3
conv.i.v
push.i 0         ; snd_blip
conv.i.v
call.i audio_play_sound, 3
popz.v
;           report("menu item " + string(global.menu) + " (" + global.items[global.menu] + ")")
push.s "menu item "
conv.s.v
push.v global.menu
call.i string, 1
add.v.v
push.s " ("
conv.s.v
add.v.v
push.v global.menu
conv.v.i
push.v global.items[]
add.v.v
push.s ")"
conv.s.v
add.v.v
call.i report, 1
popz.v
else7:
;       if (keyboard_check_pressed(vk_enter) && global.dialog < 0)
push.i 13        ; vk_enter
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else8
push.v global.dialog
push.i 0
set.i.v lt
bf else8
;           menu_choose()
call.i menu_choose, 0
popz.v
else8:
b endif4
else5:
;   } else if (global.state == "help") {
push.v global.state
push.s "help"
conv.s.v
set.v.v eq
bf else9
;       if (keyboard_check_pressed(vk_escape)) {
push.i 27        ; vk_escape
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else10
;           global.state = "menu"
push.s "menu"
conv.s.v
pop.v.v global.state
;           report("help closes")
push.s "help closes"
conv.s.v
call.i report, 1
popz.v
else10:
b endif4
else9:
;   } else if (global.state == "play") {
push.v global.state
push.s "play"
conv.s.v
set.v.v eq
bf else11
;       global.play_time += 1
push.v global.play_time
push.i 1
add.i.v
pop.v.v global.play_time
;       var sliding = false
push.i 0
conv.i.b
pop.v.b local.sliding
;       for (var n = 1; n < 9; n += 1) {
push.i 1
pop.v.i local.n
loop12:
push.v local.n
push.i 9
set.i.v lt
bf done14
;           var t = global.tiles[n]
push.v local.n
conv.v.i
push.v global.tiles[]
pop.v.v local.t
;           if (t.slide < 1)
push.v local.t
push.v stacktop.slide
push.i 1
set.i.v lt
bf else15
;               sliding = true
push.i 1
conv.i.b
pop.v.b local.sliding
else15:
next13:
push.v local.n
push.i 1
add.i.v
pop.v.v local.n
b loop12
done14:
;       if (!sliding) {
push.v local.sliding
conv.v.b
not.b
bf else16
;           var dir = ""
push.s ""
conv.s.v
pop.v.v local.dir
;           if (keyboard_check_pressed(vk_left))
push.i 37        ; vk_left
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else17
;               dir = "left"
push.s "left"
conv.s.v
pop.v.v local.dir
else17:
;           if (keyboard_check_pressed(vk_right))
push.i 39        ; vk_right
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else18
;               dir = "right"
push.s "right"
conv.s.v
pop.v.v local.dir
else18:
;           if (keyboard_check_pressed(vk_up))
push.i 38        ; vk_up
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else19
;               dir = "up"
push.s "up"
conv.s.v
pop.v.v local.dir
else19:
;           if (keyboard_check_pressed(vk_down))
push.i 40        ; vk_down
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else20
;               dir = "down"
push.s "down"
conv.s.v
pop.v.v local.dir
else20:
;           if (dir != "")
push.v local.dir
push.s ""
conv.s.v
set.v.v ne
bf else21
;               if (try_move(dir)) {
push.v local.dir
call.i try_move, 1
conv.v.b
bf else22
;                   ds_list_add(global.history, dir)
push.v local.dir
push.v global.history
call.i ds_list_add, 2
popz.v
;                   global.moves += 1
push.v global.moves
push.i 1
add.i.v
pop.v.v global.moves
;                   report("slide " + dir + ", moves " + string(global.moves) + ": " + board_text())
push.s "slide "
conv.s.v
push.v local.dir
add.v.v
push.s ", moves "
conv.s.v
add.v.v
push.v global.moves
call.i string, 1
add.v.v
push.s ": "
conv.s.v
add.v.v
call.i board_text, 0
add.v.v
call.i report, 1
popz.v
b endif23
else22:
;               } else {
;                   report("no tile slides " + dir)
push.s "no tile slides "
conv.s.v
push.v local.dir
add.v.v
call.i report, 1
popz.v
endif23:
else21:
;           if (keyboard_check_pressed(ord("U")) && ds_list_size(global.history) > 0) {
push.s "U"
conv.s.v
call.i ord, 1
call.i keyboard_check_pressed, 1
conv.v.b
bf else24
push.v global.history
call.i ds_list_size, 1
push.i 0
set.i.v gt
bf else24
;               var last = ds_list_find_value(global.history, ds_list_size(global.history) - 1)
push.v global.history
call.i ds_list_size, 1
push.i 1
sub.i.v
push.v global.history
call.i ds_list_find_value, 2
pop.v.v local.last
;               try_move(opposite(last))
push.v local.last
call.i opposite, 1
call.i try_move, 1
popz.v
;               ds_list_delete(global.history, ds_list_size(global.history) - 1)
push.v global.history
call.i ds_list_size, 1
push.i 1
sub.i.v
push.v global.history
call.i ds_list_delete, 2
popz.v
;               global.moves -= 1
push.v global.moves
push.i 1
sub.i.v
pop.v.v global.moves
;               report("takes back " + last + ", moves " + string(global.moves) + ": " + board_text())
push.s "takes back "
conv.s.v
push.v local.last
add.v.v
push.s ", moves "
conv.s.v
add.v.v
push.v global.moves
call.i string, 1
add.v.v
push.s ": "
conv.s.v
add.v.v
call.i board_text, 0
add.v.v
call.i report, 1
popz.v
else24:
;           if (keyboard_check_pressed(vk_escape)) {
push.i 27        ; vk_escape
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else25
;               save_game(false)
push.i 0
conv.i.b
conv.b.v
call.i save_game, 1
popz.v
;               instance_destroy(obj_tile)
push.i 1         ; obj_tile
conv.i.v
call.i instance_destroy, 1
popz.v
;               global.state = "menu"
push.s "menu"
conv.s.v
pop.v.v global.state
;               global.panel_time = 0
push.i 0
pop.v.i global.panel_time
else25:
;           if (global.state == "play" && board_text() == "1 2 3 / 4 5 6 / 7 8 _") {
push.v global.state
push.s "play"
conv.s.v
set.v.v eq
bf else26
call.i board_text, 0
push.s "1 2 3 / 4 5 6 / 7 8 _"
conv.s.v
set.v.v eq
bf else26
;               global.state = "solved"
push.s "solved"
conv.s.v
pop.v.v global.state
;               global.solved_at = global.frame
push.v global.frame
pop.v.v global.solved_at
;               report("solved in " + string(global.moves) + " moves, " + string(global.play_time) + " frames")
push.s "solved in "
conv.s.v
push.v global.moves
call.i string, 1
add.v.v
push.s " moves, "
conv.s.v
add.v.v
push.v global.play_time
call.i string, 1
add.v.v
push.s " frames"
conv.s.v
add.v.v
call.i report, 1
popz.v
;               save_game(true)
push.i 1
conv.i.b
conv.b.v
call.i save_game, 1
popz.v
else26:
else16:
b endif4
else11:
;   } else if (global.state == "solved") {
push.v global.state
push.s "solved"
conv.s.v
set.v.v eq
bf else27
;       if (global.frame - global.solved_at == 30) {
push.v global.frame
push.v global.solved_at
sub.v.v
push.i 30
set.i.v eq
bf else28
;           audio_play_sound(snd_chime, 8, false)
push.i 0
conv.i.b
conv.b.v
push.i 8
conv.i.v
push.i 2         ; snd_chime
conv.i.v
call.i audio_play_sound, 3
popz.v
;           ask(show_message_async("Well done, " + global.player + "! Solved in " + string(global.moves) + " moves."), "solved")
push.s "solved"
conv.s.v
push.s "Well done, "
conv.s.v
push.v global.player
add.v.v
push.s "! Solved in "
conv.s.v
add.v.v
push.v global.moves
call.i string, 1
add.v.v
push.s " moves."
conv.s.v
add.v.v
call.i show_message_async, 1
call.i ask, 2
popz.v
else28:
else27:
endif4:
;   if (global.frame == global.probe || global.frame == global.shot2)
push.v global.frame
push.v global.probe
set.v.v eq
bf orelse31
b either30
orelse31:
push.v global.frame
push.v global.shot2
set.v.v eq
bf else29
either30:
;       report_pixels()
call.i report_pixels, 0
popz.v
else29:
;   if (global.frame == global.shot1)
push.v global.frame
push.v global.shot1
set.v.v eq
bf else32
;       screen_save("puzzle1.png")
push.s "puzzle1.png"
conv.s.v
call.i screen_save, 1
popz.v
else32:
;   if (global.frame == global.shot2)
push.v global.frame
push.v global.shot2
set.v.v eq
bf else33
;       screen_save("puzzle2.png")
push.s "puzzle2.png"
conv.s.v
call.i screen_save, 1
popz.v
else33:
;   if (global.frame == global.shot3)
push.v global.frame
push.v global.shot3
set.v.v eq
bf else34
;       screen_save("puzzle3.png")
push.s "puzzle3.png"
conv.s.v
call.i screen_save, 1
popz.v
else34:
;   if (global.frame == global.end_frame)
push.v global.frame
push.v global.end_frame
set.v.v eq
bf else35
;       end_game()
call.i end_game, 0
popz.v
else35:
