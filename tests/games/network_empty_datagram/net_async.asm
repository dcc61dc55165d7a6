; Each data event: who got it, its size and its buffer's bytes in base64.
; The socket's second datagram asks the peer for the server's pair; the
; server's second ends the game.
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
push.v global.u
set.v.v eq
bf at_server
push.s "data at the socket, size:"
conv.s.v
call.i show_debug_message, 1
popz.v
b shown
at_server:
push.s "data at the server, size:"
conv.s.v
call.i show_debug_message, 1
popz.v
shown:
push.v global.size
call.i show_debug_message, 1
popz.v
push.s "bytes in base64:"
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
push.v global.size
push.i 0
set.i.v gt
bf done
; Bytes at the socket: the peer is told "next"; at the server: "done".
push.s "next"
pop.v.s global.word
push.v global.id
push.v global.u
set.v.v eq
bt tell
push.s "done"
pop.v.s global.word
tell:
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_seek, 3
popz.v
push.v global.word
push.i 13
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
push.v global.b
call.i buffer_tell, 1
push.v global.b
push.v global.peer
push.s "127.0.0.1"
conv.s.v
push.v global.u
call.i network_send_udp_raw, 5
popz.v
push.v global.id
push.v global.u
set.v.v eq
bt done
push.v global.u
call.i network_destroy, 1
popz.v
push.v global.server
call.i network_destroy, 1
popz.v
call.i game_end, 0
popz.v
done:
