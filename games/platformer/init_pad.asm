; The test's second run (rerun): a new game played with a gamepad (the
; event script rerun_events plugs it in and works it), a picture of the
; player running left at frame 155, and the end at frame 200.
;   global.shot4 = 155; global.end_frame = 200
push.i 155
pop.v.i global.shot4
push.i 200
pop.v.i global.end_frame
