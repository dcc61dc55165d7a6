; Step 1 saves in the first room, then changes the member and the score and
; goes to the second room (this instance is persistent and travels); step 2
; makes an instance there, asks for the load twice (the second is ignored) and
; for a missing file; step 3 runs after the load and prints what it sees.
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
push.s "slot1.sav"
conv.s.v
call.i game_save, 1
popz.v
push.s "saved"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 99
pop.v.i self.hp
push.i 5
pop.v.i builtin.score
push.i 1
conv.i.v
call.i room_goto, 1
popz.v
not1:
push.v global.phase
push.i 2
set.i.v eq
bf not2
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 30
conv.i.v
push.i 40
conv.i.v
call.i instance_create_depth, 4
popz.v
push.s "things before the load "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "slot1.sav"
conv.s.v
call.i game_load, 1
popz.v
push.s "slot1.sav"
conv.s.v
call.i game_load, 1
popz.v
push.s "missing.sav"
conv.s.v
call.i game_load, 1
popz.v
push.s "load queued in room "
conv.s.v
push.v builtin.room
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
not2:
push.v global.phase
push.i 3
set.i.v eq
bf not3
push.s "room "
conv.s.v
push.v builtin.room
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "hp "
conv.s.v
push.v self.hp
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "score "
conv.s.v
push.v builtin.score
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "things "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
not3:
