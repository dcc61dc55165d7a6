; Every networking event: "type", "id", "socket", "size", "ip" and, for data,
; the payload as a string. The server's client answers what it gets.
push.s "network event, type:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.type
push.v global.type
call.i show_debug_message, 1
popz.v
push.s "id:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.id
push.v global.id
call.i show_debug_message, 1
popz.v
push.s "socket:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "socket"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "ip:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "ip"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.v global.events
push.i 1
add.i.v
pop.v.v global.events
push.v global.type
push.i 1
set.i.v eq
bf not_connect
push.s "socket"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.accepted
exit.i
not_connect:
push.v global.type
push.i 3
set.i.v eq
bf done
push.s "size:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "size"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "payload:"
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
; the server's client answers: network_send_raw(accepted, a, size)
push.v global.id
push.v global.accepted
set.v.v eq
bf done
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 16
conv.i.v
call.i buffer_create, 3
pop.v.v global.a
push.s "raw answer"
conv.s.v
push.i 11
conv.i.v
push.v global.a
call.i buffer_write, 3
popz.v
push.v global.a
call.i buffer_tell, 1
push.v global.a
push.v global.accepted
call.i network_send_raw, 3
popz.v
done:
