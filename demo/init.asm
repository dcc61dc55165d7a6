; global.ticks = 0; show_debug_message("demo: global initialiser")
push.i 0
pop.v.i global.ticks
push.s "demo: global initialiser"
conv.s.v
call.i show_debug_message, 1
popz.v
