; script_execute_ext with an offset past the end of its array ends the game
; with the out-of-range error; the offset equal to the length passes none.
push.i 1
conv.i.v
push.i 5
conv.i.v
call.i array_create, 2
pop.v.v global.arr
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"), global.arr, 5)))
push.i 5
conv.i.v
push.v global.arr
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(script_execute_ext(asset_get_index("scr_count"), global.arr, 6)))
push.i 6
conv.i.v
push.v global.arr
push.s "scr_count"
conv.s.v
call.i asset_get_index, 1
call.i script_execute_ext, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
