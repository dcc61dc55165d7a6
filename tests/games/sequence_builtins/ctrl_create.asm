; Builds a sequence at run time with the sequence, track and keyframe
; built-ins (an instance track placing obj_mover for 12 frames) and an
; animation curve, prints what the built-ins read back, then destroys both.
call.i sequence_create, 0
pop.v.v self.seq
push.s "new name ["
conv.s.v
push.v self.seq
call.i sequence_get_name, 1
push.s "]"
conv.s.v
add.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "made"
conv.s.v
push.v self.seq
call.i sequence_name, 2
popz.v
push.d 12.9
conv.d.v
push.v self.seq
call.i sequence_length, 2
popz.v
push.i -3
conv.i.v
push.v self.seq
call.i sequence_fps, 2
popz.v
push.i 1
conv.i.v
push.v self.seq
call.i sequence_loopmode, 2
popz.v
push.s "name by name "
conv.s.v
push.s "made"
conv.s.v
call.i sequence_get_name, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "length "
conv.s.v
push.v self.seq
call.i sequence_get_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "fps "
conv.s.v
push.v self.seq
call.i sequence_get_fps, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "loopmode "
conv.s.v
push.v self.seq
call.i sequence_get_loopmode, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; an instance track with one keyframe whose key names obj_mover (1)
push.i 14
conv.i.v
call.i sequence_track_new, 1
pop.v.v self.track
push.s "movers"
conv.s.v
push.v self.track
pop.v.v stacktop.name
push.i 14
conv.i.v
call.i sequence_keyframedata_new, 1
pop.v.v self.key
push.i 1
conv.i.v
push.v self.key
pop.v.v stacktop.objectIndex
push.i 14
conv.i.v
call.i sequence_keyframe_new, 1
pop.v.v self.kf
push.i 12
conv.i.v
push.v self.kf
pop.v.v stacktop.length
push.v self.key
call.i @@NewZSLArray@@, 1
push.v self.kf
pop.v.v stacktop.channels
push.v self.kf
call.i @@NewZSLArray@@, 1
push.v self.track
pop.v.v stacktop.keyframes
push.v self.track
call.i @@NewZSLArray@@, 1
push.v self.seq
pop.v.v stacktop.tracks
push.s "track type "
conv.s.v
push.v self.track
call.i sequence_track_get_type, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "track name "
conv.s.v
push.v self.track
call.i sequence_track_get_name, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "keyframes "
conv.s.v
push.v self.track
call.i sequence_track_get_numkeyframes, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "tracks "
conv.s.v
push.v self.seq
call.i sequence_get_tracks, 1
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "objects "
conv.s.v
push.v self.seq
call.i sequence_get_objects, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.v self.track
call.i sequence_track_get_keyframe, 2
pop.v.v self.map
push.s "keyframe object_index "
conv.s.v
push.s "object_index"
conv.s.v
push.v self.map
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "keyframe length "
conv.s.v
push.s "length"
conv.s.v
push.v self.map
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "keyframe entries "
conv.s.v
push.v self.map
call.i ds_map_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "no keyframe 1 "
conv.s.v
push.i 1
conv.i.v
push.v self.track
call.i sequence_track_get_keyframe, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; a curve with one channel from 0 to 10
call.i animcurve_create, 0
pop.v.v self.curve
call.i animcurve_channel_new, 0
pop.v.v self.ch
push.s "x"
conv.s.v
push.v self.ch
pop.v.v stacktop.name
call.i animcurve_point_new, 0
pop.v.v self.p0
call.i animcurve_point_new, 0
pop.v.v self.p1
push.i 1
conv.i.v
push.v self.p1
pop.v.v stacktop.posx
push.i 10
conv.i.v
push.v self.p1
pop.v.v stacktop.value
push.v self.p1
push.v self.p0
call.i @@NewZSLArray@@, 2
push.v self.ch
pop.v.v stacktop.points
push.v self.ch
call.i @@NewZSLArray@@, 1
push.v self.curve
pop.v.v stacktop.channels
push.s "channel index "
conv.s.v
push.s "x"
conv.s.v
push.v self.curve
call.i animcurve_get_channel_index, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "curve at 0.5 "
conv.s.v
push.d 0.5
conv.d.v
push.s "x"
conv.s.v
push.v self.curve
call.i animcurve_get_channel, 2
call.i animcurve_channel_evaluate, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; both destroyed: their structs no longer exist
push.v self.seq
call.i sequence_destroy, 1
popz.v
push.v self.curve
call.i animcurve_destroy, 1
popz.v
push.s "sequence exists "
conv.s.v
push.v self.seq
call.i sequence_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "curve exists "
conv.s.v
push.v self.curve
call.i animcurve_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
