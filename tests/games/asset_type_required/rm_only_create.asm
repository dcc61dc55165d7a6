; A tag built-in given an asset by index needs the kind argument: by name
; it works, by index without a kind the game ends with the error.
; show_debug_message(string(asset_add_tags("spr_ball", "red")))
push.s "red"
conv.s.v
push.s "spr_ball"
conv.s.v
call.i asset_add_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_has_tags(0, "red", 1)))
push.i 1
conv.i.v
push.s "red"
conv.s.v
push.i 0
conv.i.v
call.i asset_has_tags, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(asset_add_tags(0, "red")))
push.s "red"
conv.s.v
push.i 0
conv.i.v
call.i asset_add_tags, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
