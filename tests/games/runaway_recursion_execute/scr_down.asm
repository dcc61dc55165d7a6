; scr_down(): calls itself with no end through script_execute
push.s "zsl_Script_scr_down"
conv.s.v
call.i asset_get_index, 1
call.i script_execute, 1
popz.v
exit.i
