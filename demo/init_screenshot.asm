; The screenshot build: save the window at frame 120, then end.
push.i 120
pop.v.i global.shot_frame
