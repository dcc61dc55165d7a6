; At the second frame lists the slots under the root (the hitbox square and
; the body hold it; the last drawn comes first) and under a point beside it.
push.v global.frames
push.i 2
set.i.v eq
bf done
call.i ds_list_create, 0
pop.v.v self.list
push.v self.list
push.v self.y
push.v self.x
call.i skeleton_find_slot, 3
popz.v
push.s "slots under the root: "
conv.s.v
push.v self.list
call.i ds_list_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "first: "
conv.s.v
push.i 0
conv.i.v
push.v self.list
call.i ds_list_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "second: "
conv.s.v
push.i 1
conv.i.v
push.v self.list
call.i ds_list_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.list
call.i ds_list_clear, 1
popz.v
push.v self.list
push.i 5
conv.i.v
push.i 90
conv.i.v
call.i skeleton_find_slot, 3
popz.v
push.s "slots beside it: "
conv.s.v
push.v self.list
call.i ds_list_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.list
call.i ds_list_destroy, 1
popz.v
done:
