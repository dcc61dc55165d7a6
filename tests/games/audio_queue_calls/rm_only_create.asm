; Buffer sounds and a play queue made over a binary buffer, the queue
; freed with its three regions still queued (each reported by an
; ev_audio_playback event with queue_shutdown 1), then recording from the
; dummy driver's capture device.
; b = buffer_create(400, buffer_fixed, 1); buffer_set_used_size(b, 400)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 400
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.i 400
conv.i.v
push.v global.b
call.i buffer_set_used_size, 2
popz.v
; q = audio_create_play_queue(buffer_s16, 48000, audio_mono)
push.i 0
conv.i.v
push.i 48000
conv.i.v
push.i 4
conv.i.v
call.i audio_create_play_queue, 3
pop.v.v global.q
push.s "queue:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.q
call.i show_debug_message, 1
popz.v
; three regions of b: 0-99, 100-199, 200-399
push.i 100
conv.i.v
push.i 0
conv.i.v
push.v global.b
push.v global.q
call.i audio_queue_sound, 4
pop.v.v global.v1
push.i 100
conv.i.v
push.i 100
conv.i.v
push.v global.b
push.v global.q
call.i audio_queue_sound, 4
pop.v.v global.v2
push.i 200
conv.i.v
push.i 200
conv.i.v
push.v global.b
push.v global.q
call.i audio_queue_sound, 4
pop.v.v global.v3
push.s "one voice for the queue:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.v1
push.v global.v2
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
push.v global.v3
push.v global.v1
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
; a buffer sound over the whole buffer: 400 bytes of 16-bit stereo at 44,100 Hz
push.s "buffer sound:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 44100
conv.i.v
push.i 4
conv.i.v
push.v global.b
call.i audio_create_buffer_sound, 6
pop.v.v global.bs
push.v global.bs
call.i show_debug_message, 1
popz.v
push.s "odd region:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 3
conv.i.v
push.i 0
conv.i.v
push.i 44100
conv.i.v
push.i 4
conv.i.v
push.v global.b
call.i audio_create_buffer_sound, 6
call.i show_debug_message, 1
popz.v
push.s "free the buffer sound:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.bs
call.i audio_free_buffer_sound, 1
call.i show_debug_message, 1
popz.v
push.s "free it again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.bs
call.i audio_free_buffer_sound, 1
call.i show_debug_message, 1
popz.v
; the first region is still queued: it stays
push.s "free a queued region:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 100000
conv.i.v
call.i audio_free_buffer_sound, 1
call.i show_debug_message, 1
popz.v
push.s "free the queue:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.q
call.i audio_free_play_queue, 1
call.i show_debug_message, 1
popz.v
push.s "free it again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.q
call.i audio_free_play_queue, 1
call.i show_debug_message, 1
popz.v
push.s "recorders:"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i audio_get_recorder_count, 0
call.i show_debug_message, 1
popz.v
push.s "start recording:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_start_recording, 1
call.i show_debug_message, 1
popz.v
push.s "start again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_start_recording, 1
call.i show_debug_message, 1
popz.v
push.s "stop recorder 3:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
call.i audio_stop_recording, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
pop.v.v global.recorded
