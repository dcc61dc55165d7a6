; Reports the meeting and steps back to where only the clear half overlaps.
push.s "half meets the skeleton at x "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 48
conv.i.v
pop.v.v self.x
