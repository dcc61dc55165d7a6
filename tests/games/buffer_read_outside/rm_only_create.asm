; b = buffer_create(8, buffer_fixed, 1); buffer_seek(b, buffer_seek_end, 0)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 8
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.i 0
conv.i.v
push.i 2
conv.i.v
push.v global.b
call.i buffer_seek, 3
popz.v
push.s "reading past the end"
conv.s.v
call.i show_debug_message, 1
popz.v
; buffer_read(b, buffer_u32): raises, nobody catches it
push.i 5
conv.i.v
push.v global.b
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
