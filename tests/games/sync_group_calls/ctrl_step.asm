; Half a second in, the group has moved on; then it is stopped and destroyed.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 30
set.i.v lt
bt carry_on
push.s "position moved:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_sync_group_get_track_pos, 1
push.i 0
set.i.v gt
conv.b.v
call.i show_debug_message, 1
popz.v
push.s "stop:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_stop_sync_group, 1
call.i show_debug_message, 1
popz.v
push.s "playing after stop:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_sync_group_is_playing, 1
call.i show_debug_message, 1
popz.v
push.s "destroy:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_destroy_sync_group, 1
call.i show_debug_message, 1
popz.v
push.s "position after destroy:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.grp
call.i audio_sync_group_get_track_pos, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
