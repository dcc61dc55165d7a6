; A raw server on the free port the peer gave (peer.txt).
push.i 0
pop.v.i global.frames
push.i 0
pop.v.i global.phase
push.s "peer.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.v global.f
call.i file_text_read_real, 1
pop.v.v global.port
push.v global.f
call.i file_text_close, 1
popz.v
push.i 4
conv.i.v
push.v global.port
push.i 0
conv.i.v
call.i network_create_server_raw, 3
pop.v.v global.server
push.s "server made:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.server
push.i 0
set.i.v ge
conv.b.v
call.i show_debug_message, 1
popz.v
