; Each data event's buffer as a game uses it: base64 of its received
; bytes, a read and a peek, a copy into another buffer, and a save
; (tcp.bin, ws.bin; the check reads them back). After the TCP data the
; WebSocket client connects; after its data the game ends.
push.s "type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.i 3
set.i.v eq
bf done
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.id
push.s "size"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.size
push.s "buffer"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.buf
push.v global.id
push.v global.tcp
set.v.v eq
bf from_ws
push.s "data from the TCP peer, size:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "tcp.bin"
pop.v.s global.name
b from_shown
from_ws:
push.s "data from the WebSocket peer, size:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "ws.bin"
pop.v.s global.name
from_shown:
push.v global.size
call.i show_debug_message, 1
popz.v
push.s "base64:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.size
push.i 0
conv.i.v
push.v global.buf
call.i buffer_base64_encode, 3
call.i show_debug_message, 1
popz.v
push.s "buffer_read u8:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.v global.buf
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
push.s "buffer_peek u8 at 4:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 4
conv.i.v
push.v global.buf
call.i buffer_peek, 3
call.i show_debug_message, 1
popz.v
; copy = buffer_create(8, buffer_grow, 1); buffer_copy(buf, 0, size, copy, 0)
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 8
conv.i.v
call.i buffer_create, 3
pop.v.v global.copy
push.i 0
conv.i.v
push.v global.copy
push.v global.size
push.i 0
conv.i.v
push.v global.buf
call.i buffer_copy, 5
popz.v
push.s "the copy in base64:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.size
push.i 0
conv.i.v
push.v global.copy
call.i buffer_base64_encode, 3
call.i show_debug_message, 1
popz.v
push.v global.copy
call.i buffer_delete, 1
popz.v
push.v global.name
push.v global.buf
call.i buffer_save, 2
popz.v
push.v global.id
push.v global.tcp
set.v.v eq
bf last
push.i 6
conv.i.v
call.i network_create_socket, 1
pop.v.v global.ws
push.v global.wsport
push.s "127.0.0.1"
conv.s.v
push.v global.ws
call.i network_connect_raw, 3
pop.v.v global.r
push.s "raw WebSocket connect:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
exit.i
last:
push.v global.tcp
call.i network_destroy, 1
popz.v
push.v global.ws
call.i network_destroy, 1
popz.v
call.i game_end, 0
popz.v
done:
