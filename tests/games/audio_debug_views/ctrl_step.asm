; Counts frames: at the third saves the audio panel and switches to the
; sync-group panel, at the fifth saves that and ends the game.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 3
set.i.v eq
bf not_third
push.s "audio.png"
conv.s.v
call.i screen_save, 1
popz.v
push.v global.grp
call.i audio_sync_group_debug, 1
popz.v
not_third:
push.v self.frames
push.i 5
set.i.v lt
bt carry_on
push.s "sync.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
