; The game starts although it calls game_save, ds_set_precision and
; ds_exists; only the game_save call itself is an error.
push.s "started"
conv.s.v
call.i show_debug_message, 1
popz.v
push.d 0.5
conv.d.v
call.i ds_set_precision, 1
popz.v
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i ds_exists, 2
call.i show_debug_message, 1
popz.v
push.s "slot1.sav"
conv.s.v
call.i game_save, 1
popz.v
push.s "not reached"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
