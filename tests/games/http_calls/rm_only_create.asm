; HTTP through the real program against the test server on 127.0.0.1 (its
; base URL is in http_base.txt beside the game): an ftp:// URL is refused at
; once, then a GET whose result starts a POST (see web_async.asm).
push.s "http_base.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.v global.f
call.i file_text_read_string, 1
pop.v.v global.base
push.v global.f
call.i file_text_close, 1
popz.v
push.i 0
pop.v.i global.done
; http_get("ftp://127.0.0.1/file") gives -1
push.s "ftp://127.0.0.1/file"
conv.s.v
call.i http_get, 1
call.i show_debug_message, 1
popz.v
; global.first = http_get(base)
push.v global.base
call.i http_get, 1
pop.v.v global.first
