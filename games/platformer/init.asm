; The run's settings as a player plays it: the game's own speed, no
; pictures saved, no end but the menu's QUIT, a new game. They live in a map
; of their own (see setting.asm), which a loaded game leaves as it is. The
; test, continue, benchmark and trace variants change them after this
; (init_test.asm, init_continue.asm, init_bench.asm, init_trace.asm).
;   global.settings = ds_map_create()
;   ds_map_add(global.settings, "speed", 60); ds_map_add(global.settings, "end", -1)
;   ds_map_add(global.settings, "shot1", -1) (and shot2 to shot4)
;   ds_map_add(global.settings, "trace", false); ds_map_add(global.settings, "continue", false)
call.i ds_map_create, 0
pop.v.v global.settings
push.i 60
conv.i.v
push.s "speed"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i -1
conv.i.v
push.s "end"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i -1
conv.i.v
push.s "shot1"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i -1
conv.i.v
push.s "shot2"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i -1
conv.i.v
push.s "shot3"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i -1
conv.i.v
push.s "shot4"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i 0
conv.i.v
push.s "trace"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
push.i 0
conv.i.v
push.s "continue"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
