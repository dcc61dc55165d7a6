; surface_set_target(global.s); surface_reset_target(): balanced.
push.v global.s
call.i surface_set_target, 1
popz.v
call.i surface_reset_target, 0
popz.v
