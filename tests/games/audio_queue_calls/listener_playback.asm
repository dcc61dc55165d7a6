; Each region the queue reported: its queue, buffer and shutdown flag.
push.s "playback event:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "queue_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "buffer_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "queue_shutdown"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
