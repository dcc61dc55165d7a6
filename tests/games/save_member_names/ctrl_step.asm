; The first run (no save yet): the thing gets members named by the code
; (hp, label: ids the data file fixes) and members whose names the run makes
; (made_0 .. made_3 in that order, made_text), then the game is saved and
; what was saved is printed. The second run prints what its load brought
; back: the same names with the same values.
push.s "names.sav"
conv.s.v
call.i file_exists, 1
conv.v.b
bt second_run
push.i 7
pop.v.i 100002.hp
push.s "compiled"
conv.s.v
pop.v.v 100002.label
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 100002
conv.i.v
call.i zsl_Script_set_made, 3
popz.v
push.i 10
conv.i.v
push.i 1
conv.i.v
push.i 100002
conv.i.v
call.i zsl_Script_set_made, 3
popz.v
push.i 20
conv.i.v
push.i 2
conv.i.v
push.i 100002
conv.i.v
call.i zsl_Script_set_made, 3
popz.v
push.i 30
conv.i.v
push.i 3
conv.i.v
push.i 100002
conv.i.v
call.i zsl_Script_set_made, 3
popz.v
push.s "words"
conv.s.v
push.s "made_text"
conv.s.v
push.i 100002
conv.i.v
call.i variable_instance_set, 3
popz.v
push.s "names.sav"
conv.s.v
call.i game_save, 1
popz.v
push.s "== saved"
conv.s.v
call.i show_debug_message, 1
popz.v
b show
second_run:
push.s "== loaded"
conv.s.v
call.i show_debug_message, 1
popz.v
show:
push.i 100002
conv.i.v
call.i zsl_Script_show_members, 1
popz.v
call.i game_end, 0
popz.v
