; ev_web_async: progress events (status 1) are skipped; a result shows its
; text, HTTP status, the X-Fixture response header and whether its id is at
; least the first request's (ids rise). The GET's result posts a form; the POST's ends the game.
push.s "status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.i 1
set.i.v eq
bt leave
push.s "result"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "http_status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "X-Fixture"
conv.s.v
push.s "response_headers"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.first
set.v.v ge
conv.b.v
call.i show_debug_message, 1
popz.v
push.v global.done
push.i 1
add.i.v
pop.v.v global.done
push.v global.done
push.i 2
set.i.v eq
bt finish
; http_post_string(base, "a=1&b=2")
push.s "a=1&b=2"
conv.s.v
push.v global.base
call.i http_post_string, 2
popz.v
b leave
finish:
call.i game_end, 0
popz.v
leave:
