call.i zsl_Script_scr_inner, 0
popz.v
call.i zsl_Script_scr_inner, 0
popz.v
push.s "after"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
exit.i
