; Each pass of the room starts its balls' and crates' counts again.
;   global.balls = 0; global.crates = 0; show_debug_message("demo: room rm_demo")
push.i 0
pop.v.i global.balls
push.i 0
pop.v.i global.crates
push.s "demo: room rm_demo"
conv.s.v
call.i show_debug_message, 1
popz.v
