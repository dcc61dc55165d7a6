; The crates' room: its crates count from one on every pass.
;   global.crates = 0; show_debug_message("demo: room rm_crates")
push.i 0
pop.v.i global.crates
push.s "demo: room rm_crates"
conv.s.v
call.i show_debug_message, 1
popz.v
