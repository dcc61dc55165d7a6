; show_debug_message("finisher: created"); alarm_set(0, 2)
push.s "finisher: created"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
push.i 0
conv.i.v
call.i alarm_set, 2
popz.v
