; The second run (a fresh process: the runner starts the game again on
; the save area the first run left): before the load, the run makes names in
; another order than the first run did, so each gets another id, and one
; ("other_first") the first run never made. Then it asks for the load.
push.s "names.sav"
conv.s.v
call.i file_exists, 1
conv.v.b
bf first_run
push.i -1
conv.i.v
push.s "other_first"
conv.s.v
push.v builtin.id
call.i variable_instance_set, 3
popz.v
push.s "first"
conv.s.v
push.s "made_text"
conv.s.v
push.v builtin.id
call.i variable_instance_set, 3
popz.v
push.i -1
conv.i.v
push.i 3
conv.i.v
push.v builtin.id
call.i zsl_Script_set_made, 3
popz.v
push.i -1
conv.i.v
push.i 2
conv.i.v
push.v builtin.id
call.i zsl_Script_set_made, 3
popz.v
push.i -1
conv.i.v
push.i 1
conv.i.v
push.v builtin.id
call.i zsl_Script_set_made, 3
popz.v
push.i -1
conv.i.v
push.i 0
conv.i.v
push.v builtin.id
call.i zsl_Script_set_made, 3
popz.v
push.s "names.sav"
conv.s.v
call.i game_load, 1
popz.v
push.s "load queued"
conv.s.v
call.i show_debug_message, 1
popz.v
first_run:
