; Says which event ran.
push.s "thing destroy"
conv.s.v
call.i show_debug_message, 1
popz.v
