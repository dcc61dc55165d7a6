; A raw TCP client to the peer's first port (peer.txt); the WebSocket
; client follows once the TCP data has come (net_async.asm).
push.i 0
pop.v.i global.frames
push.i -1
pop.v.i global.ws
push.s "peer.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.tcpport
push.v global.f
call.i file_text_readln, 1
popz.v
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.wsport
push.v global.f
call.i file_text_close, 1
popz.v
push.i 0
conv.i.v
call.i network_create_socket, 1
pop.v.v global.tcp
push.v global.tcpport
push.s "127.0.0.1"
conv.s.v
push.v global.tcp
call.i network_connect_raw, 3
pop.v.v global.r
push.s "raw TCP connect:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
