; The trace (after the test's settings): the player's place every frame, for
; fitting the replayed keys (playback) to the level.
;   global.trace = true
push.i 1
pop.v.i global.trace
