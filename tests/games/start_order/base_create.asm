; show_debug_message("create event, x=" + string(x))
push.s "create event, x="
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
