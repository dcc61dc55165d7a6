; The saved puzzle, as json_stringify writes it: who plays, the board it
; started from and the one it has now, the moves made (a list of slides),
; whether it is solved and the frames played.
;   version = 1
push.i 1
pop.v.i self.version
;   player = argument0
push.v builtin.argument0
pop.v.v self.player
;   start = argument1
push.v builtin.argument1
pop.v.v self.start
;   board = argument2
push.v builtin.argument2
pop.v.v self.board
;   history = argument3
push.v builtin.argument3
pop.v.v self.history
;   moves = argument4
push.v builtin.argument4
pop.v.v self.moves
;   solved = argument5
push.v builtin.argument5
pop.v.v self.solved
;   time = argument6
push.v builtin.argument6
pop.v.v self.time
