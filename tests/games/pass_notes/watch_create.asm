; Frames count from 0; the draw-gui event ends each frame and counts it.
push.i 0
pop.v.i global.frames
