; Enter (or the pad's A) in the pause menu: resume, save, load or quit. The
; press is the menu's: the player does not jump on it.
;   global.menu_input = true
push.i 1
pop.v.i global.menu_input
;   switch (global.menu) {
;   case 0: resume_game(); break
push.v global.menu
push.i 0
set.i.v eq
bf not_resume
call.i resume_game, 0
popz.v
exit.i
not_resume:
;   case 1: game_save("platformer.sav"); report("saved", ": " + digest()); break
push.v global.menu
push.i 1
set.i.v eq
bf not_save
push.s "platformer.sav"
conv.s.v
call.i game_save, 1
popz.v
push.s ": "
conv.s.v
call.i digest, 0
add.v.v
push.s "saved"
conv.s.v
call.i report, 2
popz.v
exit.i
not_save:
;   case 2: if (file_exists("platformer.sav")) load_game() else show_debug_message("platformer: nothing saved yet")
;       break
push.v global.menu
push.i 2
set.i.v eq
bf not_load
push.s "platformer.sav"
conv.s.v
call.i file_exists, 1
conv.v.b
bt exists
push.s "platformer: nothing saved yet"
conv.s.v
call.i show_debug_message, 1
popz.v
exit.i
exists:
call.i load_game, 0
popz.v
exit.i
not_load:
;   case 3: report("quit", ""); game_end()
push.s ""
conv.s.v
push.s "quit"
conv.s.v
call.i report, 2
popz.v
call.i game_end, 0
popz.v
