; The global initialiser calls the test extension beside the data file.
; external_call(external_define("testext.so", "fx_sum2", dll_cdecl, ty_real, 2, ty_real, ty_real), 3, 4)
push.s "fx_sum2(3, 4):"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 4
conv.i.v
push.i 3
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "fx_sum2"
conv.s.v
push.s "testext.so"
conv.s.v
call.i external_define, 7
call.i external_call, 3
call.i show_debug_message, 1
popz.v
; "foo.dll" is not there: its Linux name libfoo.so is, with texts in and out.
; external_call(external_define("foo.dll", "fx_join", dll_cdecl, ty_string, 2, ty_string, ty_string), "left", "right")
push.s "right"
conv.s.v
push.s "left"
conv.s.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 2
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.s "fx_join"
conv.s.v
push.s "foo.dll"
conv.s.v
call.i external_define, 7
call.i external_call, 3
call.i show_debug_message, 1
popz.v
; external_call(-1)
push.i -1
conv.i.v
call.i external_call, 1
call.i show_debug_message, 1
popz.v
