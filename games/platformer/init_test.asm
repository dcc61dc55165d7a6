; The test's run (games.platformer, on the keys of playback): the frames of
; the three pictures it compares and the frame it ends in.
;   global.shot1 = 140; global.shot2 = 450; global.shot3 = 260; global.end_frame = 680
push.i 140
pop.v.i global.shot1
push.i 450
pop.v.i global.shot2
push.i 260
pop.v.i global.shot3
push.i 680
pop.v.i global.end_frame
