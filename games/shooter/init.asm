; The run's settings: the game's speed, the frames of the three pictures the
; test compares, the length of the round and the frame the game ends in,
; and whether only the tables are shown. The variants change them after this
; (init_bench.asm, init_tables.asm).
;   global.speed = 60
push.i 60
pop.v.i global.speed
;   global.shot1 = 150
push.i 150
pop.v.i global.shot1
;   global.shot2 = 384
push.i 384
pop.v.i global.shot2
;   global.shot3 = 700
push.i 700
pop.v.i global.shot3
;   global.round_frames = 600
push.i 600
pop.v.i global.round_frames
;   global.end_frame = 720
push.i 720
pop.v.i global.end_frame
;   global.tables_only = false
push.i 0
pop.v.i global.tables_only
