; show_debug_message("the game runs"): never, the game waits for a debugger
; until SIGTERM ends it (exit code 128 + 15) before it starts
push.s "the game runs"
conv.s.v
call.i show_debug_message, 1
popz.v
