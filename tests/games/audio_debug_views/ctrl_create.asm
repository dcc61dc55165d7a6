; A sync group of two layers that is never started, and a silent WAVE sound paused
; at its start: the audio panel shows the paused source's row, the sync-group
; panel the group's layers.
push.i 0
pop.v.i self.frames
push.i 1
conv.i.v
call.i audio_create_sync_group, 1
pop.v.v global.grp
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.grp
call.i audio_play_in_sync_group, 4
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.grp
call.i audio_play_in_sync_group, 4
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i audio_play_sound, 3
pop.v.v global.voice
push.v global.voice
call.i audio_pause_sound, 1
popz.v
push.i 0
conv.i.v
push.v global.voice
call.i audio_sound_set_track_position, 2
popz.v
push.i 1
conv.i.v
call.i audio_debug, 1
popz.v
