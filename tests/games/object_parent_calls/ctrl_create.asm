; The leaf loses its parent before the first step: it has no step event then.
; global.frame = 0
push.i 0
pop.v.i global.frame
; object_set_parent(obj_leaf, -1)
push.i -1
conv.i.v
push.i 1
conv.i.v
call.i object_set_parent, 2
popz.v
; show_debug_message(string(object_get_parent(obj_leaf)))
push.i 1
conv.i.v
call.i object_get_parent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
