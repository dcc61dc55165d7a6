; Says x and the box the step left.
push.s "sprited x "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
push.s " bbox "
conv.s.v
add.v.v
push.v self.bbox_left
call.i string, 1
add.v.v
push.s " to "
conv.s.v
add.v.v
push.v self.bbox_right
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
