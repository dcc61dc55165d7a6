; The second file's initialisation name names this script: it runs instead
; of a library function.
push.s "zsl_Script_game_init ran"
conv.s.v
call.i show_debug_message, 1
popz.v
