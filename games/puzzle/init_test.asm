; The test's run (games.puzzle, on the keys of playback and the dialog
; input of events): the frames of the three pictures it compares and of the
; intro's pixels it reads back; the player ends the game from the menu.
;   global.shot1 = 171
push.i 171
pop.v.i global.shot1
;   global.shot2 = 481
push.i 481
pop.v.i global.shot2
;   global.shot3 = 626
push.i 626
pop.v.i global.shot3
;   global.probe = 40
push.i 40
pop.v.i global.probe
