; The first delivery of captured samples: more than a tenth of a second
; (1,600 samples, 3,200 bytes) in a buffer of exactly data_len bytes; then
; the recorder is stopped and the game ends.
push.v global.recorded
push.i 0
set.i.v eq
bf done
push.i 1
conv.i.v
pop.v.v global.recorded
push.s "recording event, channel:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "channel_index"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "more than 3200 bytes:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "data_len"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.i 3200
set.i.v gt
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "buffer holds data_len bytes:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "data_len"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.s "buffer_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i buffer_get_size, 1
set.v.v eq
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "stop:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_stop_recording, 1
call.i show_debug_message, 1
popz.v
push.s "stop again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_stop_recording, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
done:
