; With -noaudio the audio built-ins leave their results undefined, except
; the four that always run.
push.s "play:"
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
call.i show_debug_message, 1
popz.v
push.s "available:"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i audio_system_is_available, 0
call.i show_debug_message, 1
popz.v
push.s "playable:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_sound_is_playable, 1
call.i show_debug_message, 1
popz.v
push.s "stop recording:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_stop_recording, 1
call.i show_debug_message, 1
popz.v
push.s "MCI:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "open new"
conv.s.v
call.i MCI_command, 1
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
push.s "destroy sync group:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i audio_destroy_sync_group, 1
call.i show_debug_message, 1
popz.v
push.s "music:"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i audio_music_is_playing, 0
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
