; The run's settings as a player plays it: the game's own speed, no
; pictures saved and no end but the menu's QUIT. The test, gamepad,
; benchmark and trace variants change them after this (init_test.asm,
; init_pad.asm, init_bench.asm, init_trace.asm).
;   global.speed = 60; global.shot1 = -1; global.shot2 = -1; global.shot3 = -1; global.shot4 = -1
;   global.end_frame = -1; global.trace = false
push.i 60
pop.v.i global.speed
push.i -1
pop.v.i global.shot1
push.i -1
pop.v.i global.shot2
push.i -1
pop.v.i global.shot3
push.i -1
pop.v.i global.shot4
push.i -1
pop.v.i global.end_frame
push.i 0
pop.v.i global.trace
