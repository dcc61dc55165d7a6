; show_debug_message("clock: created"); alarm_set(0, 5)
push.s "clock: created"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 5
conv.i.v
push.i 0
conv.i.v
call.i alarm_set, 2
popz.v
