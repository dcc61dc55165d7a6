; The chosen menu item: a new puzzle (after the player's name; over a saved
; one only when the player says so), the saved one, the help page, or the
; end of the game once the player is sure.
;   var item = global.menu
push.v global.menu
pop.v.v local.item
;   report("menu choose " + global.items[item])
push.s "menu choose "
conv.s.v
push.v local.item
conv.v.i
push.v global.items[]
add.v.v
call.i report, 1
popz.v
;   if (item == 0) {
push.v local.item
push.i 0
set.i.v eq
bf else1
;       if (file_exists("save.json") && global.asking != "new") {
push.s "save.json"
conv.s.v
call.i file_exists, 1
conv.v.b
bf else2
push.v global.asking
push.s "new"
conv.s.v
set.v.v ne
bf else2
;           ask(show_question_async("Start a new puzzle? The saved one will be lost."), "new")
push.s "new"
conv.s.v
push.s "Start a new puzzle? The saved one will be lost."
conv.s.v
call.i show_question_async, 1
call.i ask, 2
popz.v
b endif3
else2:
;       } else {
;           ask(get_string_async("What is your name?", global.player), "name")
push.s "name"
conv.s.v
push.v global.player
push.s "What is your name?"
conv.s.v
call.i get_string_async, 2
call.i ask, 2
popz.v
endif3:
b endif4
else1:
;   } else if (item == 1) {
push.v local.item
push.i 1
set.i.v eq
bf else5
;       var loaded = load_game()
call.i load_game, 0
pop.v.v local.loaded
;       if (loaded == 0)
push.v local.loaded
push.i 0
set.i.v eq
bf else6
;           ask(show_message_async("There is no saved puzzle yet."), "nothing saved")
push.s "nothing saved"
conv.s.v
push.s "There is no saved puzzle yet."
conv.s.v
call.i show_message_async, 1
call.i ask, 2
popz.v
else6:
;       if (loaded == 2)
push.v local.loaded
push.i 2
set.i.v eq
bf else7
;           ask(show_message_async("Your last puzzle is solved. Start a new one!"), "solved before")
push.s "solved before"
conv.s.v
push.s "Your last puzzle is solved. Start a new one!"
conv.s.v
call.i show_message_async, 1
call.i ask, 2
popz.v
else7:
b endif4
else5:
;   } else if (item == 2) {
push.v local.item
push.i 2
set.i.v eq
bf else8
;       global.state = "help"
push.s "help"
conv.s.v
pop.v.v global.state
;       report("help opens")
push.s "help opens"
conv.s.v
call.i report, 1
popz.v
b endif4
else8:
;   } else {
;       ask(show_question_async("Quit the game?"), "quit")
push.s "quit"
conv.s.v
push.s "Quit the game?"
conv.s.v
call.i show_question_async, 1
call.i ask, 2
popz.v
endif4:
