; The screenshot build: save the picture of frame 200, then end; a replayed
; run (demo/playback) is in the crates' room at frame 180 and saves that
; frame's picture too.
push.i 200
pop.v.i global.shot_frame
push.i 180
pop.v.i global.crates_shot
