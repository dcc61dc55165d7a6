; The panel shows over the bars and line: the overlay is shown first.
push.i 0
pop.v.i self.frames
push.i 1
conv.i.v
call.i show_debug_overlay, 1
popz.v
