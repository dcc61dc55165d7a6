; The room's pass ends: its trail goes with it (the next pass makes a new one).
;   part_type_destroy(global.spark); part_system_destroy(global.ps)
push.v global.spark
call.i part_type_destroy, 1
popz.v
push.v global.ps
call.i part_system_destroy, 1
popz.v
