; The run's settings as a player plays it: the game's own speed, no
; pictures saved, a round of a minute (or five lives), no end but Escape
; after the round, and the whole game rather than the tables only; and the
; clock, the frames since the game started, which report lines name. The
; test, benchmark and tables variants change them after this
; (init_test.asm, init_bench.asm, init_tables.asm).
;   global.speed = 60
push.i 60
pop.v.i global.speed
;   global.shot1 = -1
push.i -1
pop.v.i global.shot1
;   global.shot2 = -1
push.i -1
pop.v.i global.shot2
;   global.shot3 = -1
push.i -1
pop.v.i global.shot3
;   global.round_frames = 3600
push.i 3600
pop.v.i global.round_frames
;   global.end_frame = -1
push.i -1
pop.v.i global.end_frame
;   global.tables_only = false
push.i 0
pop.v.i global.tables_only
;   global.clock = 0
push.i 0
pop.v.i global.clock
