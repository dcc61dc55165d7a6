; scr_down(): calls itself with no end
call.i zsl_Script_scr_down, 0
popz.v
exit.i
