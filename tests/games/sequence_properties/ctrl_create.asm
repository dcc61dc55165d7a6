; Writes and reads a packed sequence's members as a game does.
push.i 0
pop.v.i global.frames
push.i 0
conv.i.v
call.i sequence_get, 1
pop.v.v self.seq
; length -5 stores 0
push.i -5
push.v self.seq
pop.v.i stacktop.length
push.s "length "
conv.s.v
push.v self.seq
push.v stacktop.length
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; loop mode 3 is refused with a warning, 2 is taken
push.i 3
push.v self.seq
pop.v.i stacktop.loopmode
push.i 2
push.v self.seq
pop.v.i stacktop.loopmode
push.s "loopmode "
conv.s.v
push.v self.seq
push.v stacktop.loopmode
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; renaming the sub-track "rotation" makes it drive the rotation (8)
push.v self.seq
push.v stacktop.tracks
pop.v.v self.tracks
push.i 0
push.v self.tracks[]
push.v stacktop.tracks
pop.v.v self.subs
push.s "rotation"
conv.s.v
push.i 0
push.v self.subs[]
pop.v.v stacktop.name
push.s "subType "
conv.s.v
push.i 0
push.v self.subs[]
push.v stacktop.subType
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; an array literal [rotation track, group] as the sequence's track list: the
; sub-track leaves the group, and the sequence's list reads in reverse
push.i 0
push.v self.tracks[]
push.i 0
push.v self.subs[]
call.i @@NewZSLArray@@, 2
push.v self.seq
pop.v.v stacktop.tracks
push.v self.seq
push.v stacktop.tracks
pop.v.v self.after
push.s "tracks "
conv.s.v
push.i 0
push.v self.after[]
push.v stacktop.name
add.v.v
push.s ", "
conv.s.v
add.v.v
push.i 1
push.v self.after[]
push.v stacktop.name
add.v.v
push.s "; group's sub-tracks "
conv.s.v
add.v.v
push.i 0
push.v self.tracks[]
push.v stacktop.tracks
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
