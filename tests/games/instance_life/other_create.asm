; Says which event ran.
push.s "other create"
conv.s.v
call.i show_debug_message, 1
popz.v
