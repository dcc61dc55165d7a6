; A grow buffer written, sought, read, hashed, base64ed, saved in the save
; area and loaded back, through the real program.
; b = buffer_create(4, buffer_grow, 1); buffer_write(b, buffer_text, "abc")
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 4
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "abc"
conv.s.v
push.i 13
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
push.s "size after write:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.b
call.i buffer_get_size, 1
call.i show_debug_message, 1
popz.v
push.s "tell:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.b
call.i buffer_tell, 1
call.i show_debug_message, 1
popz.v
; buffer_seek(b, buffer_seek_start, 1); buffer_read(b, buffer_u8)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_seek, 3
popz.v
push.s "read u8 at 1:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.v global.b
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
push.s "md5:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_md5, 3
call.i show_debug_message, 1
popz.v
push.s "sha1:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_sha1, 3
call.i show_debug_message, 1
popz.v
push.s "crc32:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_crc32, 3
call.i show_debug_message, 1
popz.v
push.s "base64:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i -1
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_base64_encode, 3
call.i show_debug_message, 1
popz.v
; buffer_save(b, "buf.bin"); c = buffer_load("buf.bin")
push.s "buf.bin"
conv.s.v
push.v global.b
call.i buffer_save, 2
popz.v
push.s "buf.bin"
conv.s.v
call.i buffer_load, 1
pop.v.v global.c
push.s "loaded size:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.c
call.i buffer_get_size, 1
call.i show_debug_message, 1
popz.v
push.s "loaded text:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 13
conv.i.v
push.v global.c
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
; d = buffer_base64_decode("aGVsbG8="); buffer_read(d, buffer_text)
push.s "aGVsbG8="
conv.s.v
call.i buffer_base64_decode, 1
pop.v.v global.d
push.s "decoded:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 13
conv.i.v
push.v global.d
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
; buffer_fill(b, 0, buffer_u8, 7, 3) then buffer_peek(b, 2, buffer_u8)
push.i 3
conv.i.v
push.i 7
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.b
call.i buffer_fill, 5
popz.v
push.s "peek after fill:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 2
conv.i.v
push.v global.b
call.i buffer_peek, 3
call.i show_debug_message, 1
popz.v
push.s "missing file:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "nothing.bin"
conv.s.v
call.i buffer_load, 1
call.i show_debug_message, 1
popz.v
push.v global.b
call.i buffer_delete, 1
popz.v
push.s "exists after delete:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.b
call.i buffer_exists, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
