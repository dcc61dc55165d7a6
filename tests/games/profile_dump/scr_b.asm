call.i zsl_Script_scr_leaf, 0
popz.v
call.i zsl_Script_scr_leaf, 0
ret.v
