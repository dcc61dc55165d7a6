; Step 1 (rm_a): set up the state, show it and save it to a file; change it
; all, show that, and go to rm_b. Step 2 (rm_b): load the file. Step 3 (back
; in rm_a): show what came back, save it into a buffer, change it all again
; and go to rm_b. Step 4: load the buffer. Step 5: show what came back and
; load a save cut short. Step 6: show that nothing changed, end.
push.v global.steps
push.i 0
conv.i.v
call.i ds_list_add, 2
popz.v
push.v global.steps
call.i ds_list_size, 1
pop.v.v global.phase
push.v global.phase
push.i 1
set.i.v eq
bf not1
call.i zsl_Script_setup, 0
popz.v
push.s "saved to a file"
conv.s.v
call.i zsl_Script_report, 1
popz.v
push.s "slot.sav"
conv.s.v
call.i game_save, 1
popz.v
call.i zsl_Script_change, 0
popz.v
push.s "changed"
conv.s.v
call.i zsl_Script_report, 1
popz.v
push.i 1
conv.i.v
call.i room_goto, 1
popz.v
not1:
push.v global.phase
push.i 2
set.i.v eq
bf not2
push.v builtin.room
push.s "step 2 in room "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.s "slot.sav"
conv.s.v
call.i game_load, 1
popz.v
not2:
push.v global.phase
push.i 3
set.i.v eq
bf not3
push.s "loaded from the file"
conv.s.v
call.i zsl_Script_report, 1
popz.v
push.v global.buf
call.i game_save_buffer, 1
popz.v
call.i zsl_Script_change, 0
popz.v
push.i 1
conv.i.v
call.i room_goto, 1
popz.v
not3:
push.v global.phase
push.i 4
set.i.v eq
bf not4
push.v builtin.room
push.s "step 4 in room "
conv.s.v
call.i zsl_Script_say, 2
popz.v
push.v global.buf
call.i game_load_buffer, 1
popz.v
not4:
push.v global.phase
push.i 5
set.i.v eq
bf not5
push.s "loaded from the buffer"
conv.s.v
call.i zsl_Script_report, 1
popz.v
; the save cut inside its rooms: a load of it fails and changes nothing
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i.w 49200
conv.i.v
call.i buffer_create, 3
pop.v.v global.cut
push.i 0
conv.i.v
push.v global.cut
push.i.w 49200
conv.i.v
push.i 0
conv.i.v
push.v global.buf
call.i buffer_copy, 5
popz.v
push.v global.cut
call.i game_load_buffer, 1
popz.v
not5:
push.v global.phase
push.i 6
set.i.v eq
bf not6
push.s "after a load of a cut save"
conv.s.v
call.i zsl_Script_report, 1
popz.v
call.i game_end, 0
popz.v
not6:
