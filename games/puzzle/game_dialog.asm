; A dialog's answer: the name for a new puzzle, whether to start one over
; the saved puzzle, whether to quit, or the end of a message.
;   if (ds_map_find_value(async_load, "id") != global.dialog)
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.dialog
set.v.v ne
bf else1
;       exit
exit.i
else1:
;   var status = ds_map_find_value(async_load, "status")
push.s "status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v local.status
;   var asked = global.asking
push.v global.asking
pop.v.v local.asked
;   global.dialog = -1
push.i -1
pop.v.i global.dialog
;   global.asking = ""
push.s ""
conv.s.v
pop.v.v global.asking
;   global.state = "menu"
push.s "menu"
conv.s.v
pop.v.v global.state
;   if (asked == "name") {
push.v local.asked
push.s "name"
conv.s.v
set.v.v eq
bf else2
;       var name = status ? ds_map_find_value(async_load, "result") : ""
push.v local.status
conv.v.b
bf else3
push.s "result"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
b then4
else3:
push.s ""
conv.s.v
then4:
pop.v.v local.name
;       report("name \"" + name + "\" given")
push.s "name \""
conv.s.v
push.v local.name
add.v.v
push.s "\" given"
conv.s.v
add.v.v
call.i report, 1
popz.v
;       if (name != "")
push.v local.name
push.s ""
conv.s.v
set.v.v ne
bf else5
;           global.player = name
push.v local.name
pop.v.v global.player
else5:
;       start_puzzle()
call.i start_puzzle, 0
popz.v
b endif6
else2:
;   } else if (asked == "new") {
push.v local.asked
push.s "new"
conv.s.v
set.v.v eq
bf else7
;       report(status ? "yes, a new puzzle" : "no, the saved puzzle stays")
push.v local.status
conv.v.b
bf else8
push.s "yes, a new puzzle"
conv.s.v
b then9
else8:
push.s "no, the saved puzzle stays"
conv.s.v
then9:
call.i report, 1
popz.v
;       if (status) {
push.v local.status
conv.v.b
bf else10
;           global.asking = "new"
push.s "new"
conv.s.v
pop.v.v global.asking
;           menu_choose()
call.i menu_choose, 0
popz.v
else10:
b endif6
else7:
;   } else if (asked == "quit") {
push.v local.asked
push.s "quit"
conv.s.v
set.v.v eq
bf else11
;       report(status ? "yes, quit" : "no, stay")
push.v local.status
conv.v.b
bf else12
push.s "yes, quit"
conv.s.v
b then13
else12:
push.s "no, stay"
conv.s.v
then13:
call.i report, 1
popz.v
;       if (status)
push.v local.status
conv.v.b
bf else14
;           end_game()
call.i end_game, 0
popz.v
else14:
b endif6
else11:
;   } else if (asked == "solved") {
push.v local.asked
push.s "solved"
conv.s.v
set.v.v eq
bf else15
;       report("message read")
push.s "message read"
conv.s.v
call.i report, 1
popz.v
;       add_score(global.player, global.moves)
push.v global.moves
push.v global.player
call.i add_score, 2
popz.v
;       global.panel_time = 0
push.i 0
pop.v.i global.panel_time
b endif6
else15:
;   } else {
;       report("message read")
push.s "message read"
conv.s.v
call.i report, 1
popz.v
endif6:
