; The game's settings as it is played: its speed, no pictures, no pixels
; read back and no end but the player's. The test and benchmark variants change them after this
; (init_test.asm, init_bench.asm).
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
;   global.probe = -1
push.i -1
pop.v.i global.probe
;   global.end_frame = -1
push.i -1
pop.v.i global.end_frame
