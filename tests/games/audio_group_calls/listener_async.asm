; The group's load event: the group plays, fades, pauses and is unloaded
; while its sounds play; the step event looks again a few frames later.
push.s "async event:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "group_id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.s "group 1 loaded:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_is_loaded, 1
call.i show_debug_message, 1
popz.v
push.s "group 1 progress:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_load_progress, 1
call.i show_debug_message, 1
popz.v
push.s "tone:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i audio_play_sound, 3
pop.v.v global.tone
push.v global.tone
call.i show_debug_message, 1
popz.v
push.v global.tone
call.i audio_is_playing, 1
call.i show_debug_message, 1
popz.v
push.s "layer:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 2
conv.i.v
call.i audio_play_sound, 3
pop.v.v global.layer
push.v global.layer
call.i show_debug_message, 1
popz.v
push.s "layer gain:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.d 0.5
conv.d.v
push.v global.layer
call.i audio_sound_gain, 3
popz.v
push.v global.layer
call.i audio_sound_get_gain, 1
call.i show_debug_message, 1
popz.v
push.s "fade the tone out:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1000
conv.i.v
push.i 0
conv.i.v
push.v global.tone
call.i audio_sound_gain, 3
popz.v
push.s "paused:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.tone
call.i audio_pause_sound, 1
popz.v
push.v global.tone
call.i audio_is_paused, 1
call.i show_debug_message, 1
popz.v
push.v global.tone
call.i audio_resume_sound, 1
popz.v
push.v global.tone
call.i audio_is_paused, 1
call.i show_debug_message, 1
popz.v
push.s "unload:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_unload, 1
call.i show_debug_message, 1
popz.v
push.s "unload again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_unload, 1
call.i show_debug_message, 1
popz.v
push.s "load while unloading:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_load, 1
call.i show_debug_message, 1
popz.v
push.s "group 1 loaded:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_is_loaded, 1
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
pop.v.v global.unloading
