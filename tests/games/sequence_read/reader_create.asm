; Reads the packed sequence through its script members, then ends the game.
push.i 0
conv.i.v
call.i sequence_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i sequence_get, 1
pop.v.v self.seq
; name, length, loop mode, speed
push.v self.seq
push.v stacktop.name
call.i show_debug_message, 1
popz.v
push.v self.seq
push.v stacktop.length
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v self.seq
push.v stacktop.loopmode
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v self.seq
push.v stacktop.playbackSpeed
call.i string, 1
call.i show_debug_message, 1
popz.v
; the tracks, in reverse file order
push.v self.seq
push.v stacktop.tracks
pop.v.v self.tracks
push.v self.tracks
call.i array_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 0
push.v self.tracks[]
pop.v.v self.first
push.v self.first
push.v stacktop.name
call.i show_debug_message, 1
popz.v
push.v self.first
push.v stacktop.subType
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v self.first
push.v stacktop.keyframes
pop.v.v self.frames
push.v self.frames
call.i array_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 1
push.v self.frames[]
push.v stacktop.frame
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 1
push.v self.tracks[]
push.v stacktop.enabled
call.i string, 1
call.i show_debug_message, 1
popz.v
; the message keyframe snapped to the length, and its messages
push.v self.seq
push.v stacktop.messageEventKeyframes
pop.v.v self.messages
push.i 0
push.v self.messages[]
pop.v.v self.message
push.v self.message
push.v stacktop.frame
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v self.message
push.v stacktop.channels
pop.v.v self.keys
push.i 0
push.v self.keys[]
push.v stacktop.events
pop.v.v self.texts
push.i 1
push.v self.texts[]
call.i show_debug_message, 1
popz.v
; the bound event members
push.v self.seq
push.v stacktop.event_step
call.i typeof, 1
call.i show_debug_message, 1
popz.v
push.v self.seq
push.v stacktop.event_create
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
