; The global initialiser: runs once at start-up, before the first room.
push.s "hello from the global initialiser"
conv.s.v
call.i show_debug_message, 1
popz.v
