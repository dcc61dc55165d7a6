; A timeline standing still (speed 0) whose position the script moved to 5:
; the moments below 5 that the move skipped run in the next timeline pass.
push.i 0
pop.v.i self.timeline_index
push.i 0
pop.v.i self.timeline_speed
push.i 5
pop.v.i self.timeline_position
push.i 1
pop.v.i self.timeline_running
push.i 0
pop.v.i global.frames
