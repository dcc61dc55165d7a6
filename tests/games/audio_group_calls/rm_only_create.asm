; Audio groups from the game's side: group 0 is always there, group 1
; (a WAVE and an Ogg sound) loads from audiogroup1.dat beside the data
; file and reports through one ev_async_save_load event (obj_listener),
; group 2 has no sounds; then the audio built-ins' plain results.
push.i 0
conv.i.v
pop.v.v global.frames
push.i 0
conv.i.v
pop.v.v global.unloading
push.s "load group 0:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_group_load, 1
call.i show_debug_message, 1
popz.v
push.s "group 0 loaded:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_group_is_loaded, 1
call.i show_debug_message, 1
popz.v
push.s "group 0 progress:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_group_load_progress, 1
call.i show_debug_message, 1
popz.v
push.s "group names:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_name, 1
call.i show_debug_message, 1
popz.v
push.i 7
conv.i.v
call.i audio_group_name, 1
call.i show_debug_message, 1
popz.v
push.s "load the empty group:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
call.i audio_group_load, 1
call.i show_debug_message, 1
popz.v
push.s "tone before its group is loaded:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i audio_play_sound, 3
call.i show_debug_message, 1
popz.v
push.s "click:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i audio_play_sound, 3
pop.v.v global.click
push.v global.click
call.i show_debug_message, 1
popz.v
push.s "load group 1:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_load, 1
call.i show_debug_message, 1
popz.v
push.s "again:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_load, 1
call.i show_debug_message, 1
popz.v
push.s "group 1 loaded yet:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_group_is_loaded, 1
call.i show_debug_message, 1
popz.v
push.s "music:"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i audio_music_is_playing, 0
call.i show_debug_message, 1
popz.v
push.s "destroy sync group:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 5
conv.i.v
call.i audio_destroy_sync_group, 1
call.i show_debug_message, 1
popz.v
push.s "pause result:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.click
call.i audio_pause_sound, 1
call.i show_debug_message, 1
popz.v
push.s "system available:"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i audio_system_is_available, 0
call.i show_debug_message, 1
popz.v
push.s "listener mask:"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i audio_emitter_create, 0
pop.v.v global.em
push.d 2147483648.0
conv.d.v
push.v global.em
call.i audio_emitter_set_listener_mask, 2
popz.v
push.v global.em
call.i audio_emitter_get_listener_mask, 1
call.i show_debug_message, 1
popz.v
push.s "MCI:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "status cdaudio mode"
conv.s.v
call.i MCI_command, 1
call.i show_debug_message, 1
popz.v
