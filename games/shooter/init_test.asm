; The test's run (games.shooter): rounds of ten seconds, the frames of the
; three pictures it compares and the frame the game ends in (in the second
; round), all by the clock.
;   global.shot1 = 150
push.i 150
pop.v.i global.shot1
;   global.shot2 = 384
push.i 384
pop.v.i global.shot2
;   global.shot3 = 660
push.i 660
pop.v.i global.shot3
;   global.round_frames = 600
push.i 600
pop.v.i global.round_frames
;   global.end_frame = 900
push.i 900
pop.v.i global.end_frame
