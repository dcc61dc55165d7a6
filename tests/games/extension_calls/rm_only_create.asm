; The extension registers the engine's callbacks, then posts a social event
; (kind 70) with a map it made through them.
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "RegisterCallbacks"
conv.s.v
push.s "testext.so"
conv.s.v
call.i external_define, 5
popz.v
push.i 5
conv.i.v
push.i 70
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
push.s "fx_post"
conv.s.v
push.s "testext.so"
conv.s.v
call.i external_define, 7
call.i external_call, 3
popz.v
push.s "event posted"
conv.s.v
call.i show_debug_message, 1
popz.v
