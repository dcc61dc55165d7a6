; Digests and base64: MD5 and SHA-1 of "abc" as bytes and as 16-bit units,
; base64 both ways, the digest of a file that is nowhere (""), and
; os_is_paused while the window was never left (0).
; show_debug_message(md5_string_utf8("abc"))
push.s "abc"
conv.s.v
call.i md5_string_utf8, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(md5_string_unicode("abc"))
push.s "abc"
conv.s.v
call.i md5_string_unicode, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(sha1_string_utf8("abc"))
push.s "abc"
conv.s.v
call.i sha1_string_utf8, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(sha1_string_unicode("abc"))
push.s "abc"
conv.s.v
call.i sha1_string_unicode, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(base64_encode("hello world"))
push.s "hello world"
conv.s.v
call.i base64_encode, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(base64_decode(base64_encode("round trip")))
push.s "round trip"
conv.s.v
call.i base64_encode, 1
call.i base64_decode, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(md5_file("nowhere.bin"))
push.s "nowhere.bin"
conv.s.v
call.i md5_file, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(os_is_paused()))
call.i os_is_paused, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
