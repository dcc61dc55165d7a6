; Runs once: it moves the position on by 3 (5 to 8), which skips the
; moment at 6; that one runs in the next pass.
push.s "moment 2 at frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.timeline_position
push.i 3
add.i.v
pop.v.v self.timeline_position
