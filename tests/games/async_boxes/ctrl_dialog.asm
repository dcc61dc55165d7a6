; Each answer in order (the frame it arrives in depends on when the loop
; pumps); the third ends the game.
push.s "answer "
conv.s.v
push.v global.answers
push.i 1
add.i.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "  is the question: "
conv.s.v
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.question
set.v.v eq
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "  status "
conv.s.v
push.s "status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "  result "
conv.s.v
push.s "result"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "  value "
conv.s.v
push.s "value"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.answers
push.i 1
add.i.v
pop.v.v global.answers
push.v global.answers
push.i 3
set.i.v eq
bf keep_going
call.i game_end, 0
popz.v
keep_going:
