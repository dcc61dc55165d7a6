push.s "user event 1 still runs"
conv.s.v
call.i show_debug_message, 1
popz.v
