; show_debug_message("instance pre-create code, x=" + string(x))
push.s "instance pre-create code, x="
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
