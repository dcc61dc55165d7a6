; In the added room: its size and caption are those set before entering.
; show_debug_message("probe in room " + string(room) + " " + string(room_width) + "x" + string(room_height) + " " + room_caption)
push.s "probe in room "
conv.s.v
push.v builtin.room
call.i string, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v builtin.room_width
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.room_height
call.i string, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v builtin.room_caption
add.v.v
call.i show_debug_message, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
