; The data file's parents run in a loop (obj_a under obj_b under obj_a; the
; damage file writes obj_b's parent index, which korvelt-pack refuses): the
; load leaves the object that closes it without a parent and says so; then
; object_set_parent(obj_c, obj_c) is refused and says so too. Each instance is
; counted once.
push.s "parent of obj_a "
conv.s.v
push.i 1
conv.i.v
call.i object_get_parent, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "parent of obj_b "
conv.s.v
push.i 2
conv.i.v
call.i object_get_parent, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "obj_a instances "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "obj_b instances "
conv.s.v
push.i 2
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
push.i 3
conv.i.v
call.i object_set_parent, 2
popz.v
push.s "parent of obj_c "
conv.s.v
push.i 3
conv.i.v
call.i object_get_parent, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i object_set_parent, 2
popz.v
push.s "parent of obj_c now "
conv.s.v
push.i 3
conv.i.v
call.i object_get_parent, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "obj_a instances now "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
