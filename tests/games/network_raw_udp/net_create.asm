; A raw server and a raw client of our own (no greeting, no handshake; the
; server answers what it gets), and two datagram sockets: one bound to a
; port, one sending it a framed and a raw datagram. Ports are tried upwards
; until creation succeeds; an empty line after each attempt ends whatever
; the socket layer wrote without a line end (see volatile_lines).
push.i 0
pop.v.i global.events
push.i 0
pop.v.i global.frames
push.i -1
pop.v.i global.accepted
; network_set_config(network_config_connect_timeout, 4000)
push.i 4000
conv.i.v
push.i 0
conv.i.v
call.i network_set_config, 2
popz.v
push.i 41000
pop.v.i global.port
try_port:
push.i 2
conv.i.v
push.v global.port
push.i 0
conv.i.v
call.i network_create_server_raw, 3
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
push.i 41200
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
push.s "raw server:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.server
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i network_create_socket, 1
pop.v.v global.client
; network_connect_raw(client, "localhost", port)
push.v global.port
push.s "localhost"
conv.s.v
push.v global.client
call.i network_connect_raw, 3
pop.v.v global.r
push.s "raw connect:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; network_set_timeout(client, 1000, 1000)
push.i 1000
conv.i.v
push.i 1000
conv.i.v
push.v global.client
call.i network_set_timeout, 3
pop.v.v global.r
push.s "set timeout:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; b = buffer_create(64, buffer_grow, 1); buffer_write(b, buffer_string, "raw hello")
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 64
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "raw hello"
conv.s.v
push.i 11
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
push.v global.b
call.i buffer_tell, 1
push.v global.b
push.v global.client
call.i network_send_raw, 3
pop.v.v global.r
push.s "raw sent:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; u = network_create_socket_ext(network_socket_udp, udpport), ports upwards
push.i 41300
pop.v.i global.udpport
try_udp:
push.v global.udpport
push.i 1
conv.i.v
call.i network_create_socket_ext, 2
pop.v.v global.u
push.s ""
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.u
push.i 0
set.i.v ge
bt udp_made
push.v global.udpport
push.i 1
add.i.v
pop.v.v global.udpport
push.v global.udpport
push.i 41500
set.i.v lt
bt try_udp
push.s "no free datagram port"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
exit.i
udp_made:
push.s "datagram socket:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.u
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i network_create_socket, 1
pop.v.v global.v
; network_send_udp(v, "127.0.0.1", udpport, d, size) with "framed datagram"
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 64
conv.i.v
call.i buffer_create, 3
pop.v.v global.d
push.s "framed datagram"
conv.s.v
push.i 11
conv.i.v
push.v global.d
call.i buffer_write, 3
popz.v
push.v global.d
call.i buffer_tell, 1
push.v global.d
push.v global.udpport
push.s "127.0.0.1"
conv.s.v
push.v global.v
call.i network_send_udp, 5
pop.v.v global.r
push.s "framed datagram sent:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; then "raw datagram" with network_send_udp_raw
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.d
call.i buffer_seek, 3
popz.v
push.s "raw datagram"
conv.s.v
push.i 11
conv.i.v
push.v global.d
call.i buffer_write, 3
popz.v
push.v global.d
call.i buffer_tell, 1
push.v global.d
push.v global.udpport
push.s "127.0.0.1"
conv.s.v
push.v global.v
call.i network_send_udp_raw, 5
pop.v.v global.r
push.s "raw datagram sent:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
