; Counts frames from 0 in each room.
push.i 0
pop.v.i self.frames
