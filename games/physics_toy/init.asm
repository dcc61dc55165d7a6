; The run's settings as a player plays it: the game's own speed, no pictures
; saved, no end but closing the window. The test, benchmark and trace
; variants change them after this (init_test.asm, init_bench.asm,
; init_trace.asm).
;   global.settings = ds_map_create()
;   ds_map_add(global.settings, "speed", 60); ds_map_add(global.settings, "end", -1)
;   ds_map_add(global.settings, "shot1", -1) (and shot2, shot3)
;   ds_map_add(global.settings, "trace", false)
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
push.i 0
conv.i.v
push.s "trace"
conv.s.v
push.v global.settings
call.i ds_map_add, 3
popz.v
