; Every runner's step makes its Locals as it runs (t = x + 1), calls deep
; enough to grow the run's stack, and leaves with exit and a string still on
; the stack; the next runner's step, and the counter's, start from what the
; one before left.
push.v self.x
push.i 1
add.i.v
pop.v.v local.t
push.v local.t
pop.v.v self.x
push.s "runner "
conv.s.v
push.v local.t
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "deep "
conv.s.v
push.i 600
conv.i.v
call.i scr_depth, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "left on the stack"
exit.i
