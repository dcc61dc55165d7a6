; A looping sync group of two layers of one Ogg sound (kept compressed),
; a WAVE sound refused, the group started; the step event checks that it
; plays on and stops and destroys it.
push.s "group:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i audio_create_sync_group, 1
pop.v.v global.grp
push.v global.grp
call.i show_debug_message, 1
popz.v
push.s "layer 1:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.grp
call.i audio_play_in_sync_group, 4
call.i show_debug_message, 1
popz.v
push.s "layer 2:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.grp
call.i audio_play_in_sync_group, 4
call.i show_debug_message, 1
popz.v
push.s "a WAVE sound:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.v global.grp
call.i audio_play_in_sync_group, 4
call.i show_debug_message, 1
popz.v
push.s "playing before start:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_sync_group_is_playing, 1
call.i show_debug_message, 1
popz.v
push.s "start:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_start_sync_group, 1
call.i show_debug_message, 1
popz.v
push.s "playing:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_sync_group_is_playing, 1
call.i show_debug_message, 1
popz.v
push.s "position of group 5:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 5
conv.i.v
call.i audio_sync_group_get_track_pos, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
pop.v.v global.frames
