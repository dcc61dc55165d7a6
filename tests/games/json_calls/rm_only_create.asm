; JSON through the real program: a document decoded into maps and lists and
; encoded again, a text wrapped under "default", a struct parsed and printed,
; a text no wrapping can save, and the map saved as a secure file and loaded
; back as a new map.
; m = json_decode("{\"a\": [1, 2], \"s\": \"x\"}"); json_encode(m)
push.s "{\"a\": [1, 2], \"s\": \"x\"}"
conv.s.v
call.i json_decode, 1
pop.v.v global.m
push.v global.m
call.i json_encode, 1
call.i show_debug_message, 1
popz.v
; json_encode(json_decode("hello"))
push.s "hello"
conv.s.v
call.i json_decode, 1
call.i json_encode, 1
call.i show_debug_message, 1
popz.v
; json_stringify(json_parse("{\"k\": true, \"n\": null}"))
push.s "{\"k\": true, \"n\": null}"
conv.s.v
call.i json_parse, 1
call.i json_stringify, 1
call.i show_debug_message, 1
popz.v
; json_decode("a\"b") gives -1
push.s "a\"b"
conv.s.v
call.i json_decode, 1
call.i show_debug_message, 1
popz.v
; ds_map_secure_save(m, "m.sav"); json_encode(ds_map_secure_load("m.sav"))
push.s "m.sav"
conv.s.v
push.v global.m
call.i ds_map_secure_save, 2
popz.v
push.s "m.sav"
conv.s.v
call.i ds_map_secure_load, 1
pop.v.v global.m2
push.v global.m2
call.i show_debug_message, 1
popz.v
push.v global.m2
call.i json_encode, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
