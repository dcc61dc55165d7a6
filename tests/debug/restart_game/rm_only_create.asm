push.s "room starts"
conv.s.v
call.i show_debug_message, 1
popz.v
