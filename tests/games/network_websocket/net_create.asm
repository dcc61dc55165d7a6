; A framed WebSocket server on the first free port from 40400 up, a
; WebSocket client socket of our own connected to it (the upgrade and the
; handshake run inside the connect), then three packets sent with
; network_send_packet, each one masked frame.
; An empty line after every creation ends whatever the socket layer wrote
; without a line end when a port was taken (see volatile_lines).
push.i 40400
pop.v.i global.port
push.i 0
pop.v.i global.events
push.i 0
pop.v.i global.frames
try_port:
push.i 4
conv.i.v
push.v global.port
push.i 6
conv.i.v
call.i network_create_server, 3
pop.v.v global.server
push.s ""
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.server
push.i 0
set.i.v ge
bt made
push.v global.port
push.i 1
add.i.v
pop.v.v global.port
push.v global.port
push.i 40600
set.i.v lt
bt try_port
push.s "no free port"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
exit.i
made:
push.s "server:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.server
call.i show_debug_message, 1
popz.v
; client = network_create_socket(network_socket_ws)
push.i 6
conv.i.v
call.i network_create_socket, 1
pop.v.v global.client
push.s "client:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.client
call.i show_debug_message, 1
popz.v
; network_connect(client, "127.0.0.1", port)
push.v global.port
push.s "127.0.0.1"
conv.s.v
push.v global.client
call.i network_connect, 3
pop.v.v global.connected
push.s "connect:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.connected
call.i show_debug_message, 1
popz.v
push.s "resolve localhost:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "localhost"
conv.s.v
call.i network_resolve, 1
call.i show_debug_message, 1
popz.v
; b = buffer_create(64, buffer_grow, 1)
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 64
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.i 0
pop.v.i global.sent
send_next:
; buffer_seek(b, buffer_seek_start, 0)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_seek, 3
popz.v
; buffer_write(b, buffer_string, "packet " + string(sent))
push.s "packet "
conv.s.v
push.v global.sent
call.i string, 1
add.v.v
push.i 11
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
; network_send_packet(client, b, buffer_tell(b))
push.v global.b
call.i buffer_tell, 1
push.v global.b
push.v global.client
call.i network_send_packet, 3
pop.v.v global.r
push.s "sent bytes:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
push.v global.sent
push.i 1
add.i.v
pop.v.v global.sent
push.v global.sent
push.i 3
set.i.v lt
bt send_next
