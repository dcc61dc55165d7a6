; show_debug_message("walker: created at x=" + string(x))
push.s "walker: created at x="
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
