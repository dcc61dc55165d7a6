; Streams over a file the game saved in its save area: made, destroyed,
; destroyed again while the decoder still holds the record (1), and once
; the audio tick freed it (-1, in the step event); the debug switches.
; b = buffer_create(4, buffer_grow, 1); buffer_write(b, buffer_text, "OggS"); buffer_save(b, "tune.ogg")
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 4
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "OggS"
conv.s.v
push.i 13
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
push.s "tune.ogg"
conv.s.v
push.v global.b
call.i buffer_save, 2
popz.v
push.s "stream:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "tune.ogg"
conv.s.v
call.i audio_create_stream, 1
pop.v.v global.st
push.v global.st
call.i show_debug_message, 1
popz.v
push.s "missing file:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "missing.ogg"
conv.s.v
call.i audio_create_stream, 1
call.i show_debug_message, 1
popz.v
push.s "destroy:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.st
call.i audio_destroy_stream, 1
call.i show_debug_message, 1
popz.v
push.s "destroy again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.st
call.i audio_destroy_stream, 1
call.i show_debug_message, 1
popz.v
push.s "not a stream id:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 5
conv.i.v
call.i audio_destroy_stream, 1
call.i show_debug_message, 1
popz.v
push.s "audio_debug:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_debug, 1
call.i show_debug_message, 1
popz.v
push.s "audio_sync_group_debug:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i -1
conv.i.v
call.i audio_sync_group_debug, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
pop.v.v global.frames
