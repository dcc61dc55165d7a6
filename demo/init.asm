; No screenshot unless a variant sets its frame; no hits or balls yet.
;   global.shot_frame = -1; global.crates_shot = -1; global.hits = 0; global.balls = 0; global.frames = 0
;   global.crates = 0; global.music = -1 (the music loop waits for a key)
push.i -1
pop.v.i global.shot_frame
push.i -1
pop.v.i global.crates_shot
push.i 0
pop.v.i global.hits
push.i 0
pop.v.i global.balls
push.i 0
pop.v.i global.frames
push.i 0
pop.v.i global.crates
push.i -1
pop.v.i global.music
push.s "demo: start"
conv.s.v
call.i show_debug_message, 1
popz.v
