; The first client: this side closes it, the server is destroyed and made
; again at once on the same port. The client of the new server says
; "AGAIN" and is answered "OK".
push.s "type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.type
push.v global.type
push.i 1
set.i.v eq
bf not_connect
push.v global.phase
push.i 0
set.i.v eq
bf second_client
push.s "a client connected; it is closed and the server made again"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "socket"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i network_destroy, 1
popz.v
push.v global.server
call.i network_destroy, 1
popz.v
push.i 4
conv.i.v
push.v global.port
push.i 0
conv.i.v
call.i network_create_server_raw, 3
pop.v.v global.server
push.s "server made again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.server
push.i 0
set.i.v ge
conv.b.v
call.i show_debug_message, 1
popz.v
push.i 1
pop.v.i global.phase
exit.i
second_client:
push.v global.phase
push.i 1
set.i.v eq
bf done
push.s "a client of the new server connected"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 2
pop.v.i global.phase
exit.i
not_connect:
push.v global.type
push.i 3
set.i.v eq
bf done
push.s "it says:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 11
conv.i.v
push.s "buffer"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 8
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "OK"
conv.s.v
push.i 11
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
push.v global.b
call.i buffer_tell, 1
push.v global.b
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i network_send_raw, 3
popz.v
push.v global.server
call.i network_destroy, 1
popz.v
call.i game_end, 0
popz.v
done:
