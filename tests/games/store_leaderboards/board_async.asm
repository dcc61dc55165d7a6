; ev_web_steam: prints what the event carries; the second event ends the game.
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "lb_name"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.s "leaderboard_upload"
conv.s.v
set.v.v eq
bf download
; the upload: its post id is the one the call answered
push.s "post_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.post
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "success"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "score"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
b counted
download:
; the download: its id is the one the call answered
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.download
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "num_entries"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "entries"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
counted:
push.v global.events
push.i 1
add.i.v
pop.v.v global.events
push.v global.events
push.i 2
set.i.v lt
bt done
call.i game_end, 0
popz.v
done:
