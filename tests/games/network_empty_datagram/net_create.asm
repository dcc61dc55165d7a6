; A datagram socket and a datagram server on the ports the peer gave
; (peer.txt: the peer's port, then a free one for the server). The socket
; says "hello" to the peer, which answers it, and later the server, with an
; empty datagram and then one with bytes (see net_async.asm).
push.i 0
pop.v.i global.frames
push.s "peer.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.peer
push.v global.f
call.i file_text_readln, 1
popz.v
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.sport
push.v global.f
call.i file_text_close, 1
popz.v
; server = network_create_server_raw(network_socket_udp, sport, 4)
push.i 4
conv.i.v
push.v global.sport
push.i 1
conv.i.v
call.i network_create_server_raw, 3
pop.v.v global.server
push.s "datagram server made:"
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
conv.i.v
call.i network_create_socket, 1
pop.v.v global.u
; b = buffer_create(16, buffer_grow, 1)
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 16
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "hello"
conv.s.v
push.i 13
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
; network_send_udp_raw(u, "127.0.0.1", peer, b, buffer_tell(b))
push.v global.b
call.i buffer_tell, 1
push.v global.b
push.v global.peer
push.s "127.0.0.1"
conv.s.v
push.v global.u
call.i network_send_udp_raw, 5
pop.v.v global.r
push.s "hello sent:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
