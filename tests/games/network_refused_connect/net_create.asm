; Two non-blocking raw connects with a one-second time-out: one to the
; peer's open port, one to a port where nothing listens (peer.txt: the open
; port, then the closed one).
push.i 0
pop.v.i global.frames
push.i 0
pop.v.i global.results
push.i 0
pop.v.i global.answered
push.s "peer.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.open
push.v global.f
call.i file_text_readln, 1
popz.v
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.closed
push.v global.f
call.i file_text_close, 1
popz.v
; network_set_config(network_config_connect_timeout, 1000)
push.i 1000
conv.i.v
push.i 0
conv.i.v
call.i network_set_config, 2
popz.v
; network_set_config(network_config_use_non_blocking_socket, 1)
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i network_set_config, 2
popz.v
push.i 0
conv.i.v
call.i network_create_socket, 1
pop.v.v global.good
push.v global.open
push.s "127.0.0.1"
conv.s.v
push.v global.good
call.i network_connect_raw_async, 3
push.v global.good
set.v.v eq
conv.b.v
pop.v.v global.r
push.s "connect to the open port started:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i network_create_socket, 1
pop.v.v global.bad
push.v global.closed
push.s "127.0.0.1"
conv.s.v
push.v global.bad
call.i network_connect_raw_async, 3
push.v global.bad
set.v.v eq
conv.b.v
pop.v.v global.r
push.s "connect to the closed port started:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
call.i show_debug_message, 1
popz.v
; b = buffer_create(16, buffer_grow, 1) holding "PING"
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 16
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "PING"
conv.s.v
push.i 13
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
