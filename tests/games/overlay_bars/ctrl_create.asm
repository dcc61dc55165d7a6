; The command line leaves the overlay hidden; the game shows its timing bars
; and frame-rate line.
push.i 0
pop.v.i self.frames
push.i 1
conv.i.v
call.i show_debug_overlay, 1
popz.v
