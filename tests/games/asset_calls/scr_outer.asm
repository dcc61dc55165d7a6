; Prints what a script run by id with three further arguments reads as
; argument_count, then its own count, which the run leaves as it was.
; show_debug_message(string(script_execute(asset_get_index("scr_count"), "a", "b", "c")))
push.s "c"
conv.s.v
push.s "b"
conv.s.v
push.s "a"
conv.s.v
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(argument_count))
push.v builtin.argument_count
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
ret.v
