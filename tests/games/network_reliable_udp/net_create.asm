; Two datagram sockets in reliable mode: u bound to the first free port from
; 41700 up, v on a port of the system's choosing. v sends three messages
; with network_send_udp (each result counts only the payload), then a raw
; datagram, which u drops: it carries no reliable header. u acknowledges
; what it got; the game ends after the three messages and two seconds.
push.i 0
pop.v.i global.events
push.i 0
pop.v.i global.frames
push.i 41700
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
push.i 41900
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
; network_set_config(network_config_enable_reliable_udp, socket) for both
push.v global.u
push.i 2
conv.i.v
call.i network_set_config, 2
call.i show_debug_message, 1
popz.v
push.v global.v
push.i 2
conv.i.v
call.i network_set_config, 2
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 64
conv.i.v
call.i buffer_create, 3
pop.v.v global.d
; network_send_udp(v, "127.0.0.1", udpport, d, size): message 0
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.d
call.i buffer_seek, 3
popz.v
push.s "message 0"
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
push.s "sent message 0:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; network_send_udp(v, "127.0.0.1", udpport, d, size): message 1
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.d
call.i buffer_seek, 3
popz.v
push.s "message 1"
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
push.s "sent message 1:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; network_send_udp(v, "127.0.0.1", udpport, d, size): message 2
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.d
call.i buffer_seek, 3
popz.v
push.s "message 2"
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
push.s "sent message 2:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; a raw datagram to the reliable socket
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.d
call.i buffer_seek, 3
popz.v
push.s "raw bytes"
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
push.s "sent raw bytes:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
