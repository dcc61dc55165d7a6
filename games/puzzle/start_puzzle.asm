; A new puzzle: the solved board shuffled by 10 random slides (never one
; straight back), from a seed, so every run deals the same puzzle.
;   global.board = [1, 2, 3, 4, 5, 6, 7, 8, 0]
push.i 0
conv.i.v
push.i 8
conv.i.v
push.i 7
conv.i.v
push.i 6
conv.i.v
push.i 5
conv.i.v
push.i 4
conv.i.v
push.i 3
conv.i.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i @@NewZSLArray@@, 9
pop.v.v global.board
;   random_set_seed(147)
push.i 147
conv.i.v
call.i random_set_seed, 1
popz.v
;   var dirs = ["left", "right", "up", "down"]
push.s "down"
conv.s.v
push.s "up"
conv.s.v
push.s "right"
conv.s.v
push.s "left"
conv.s.v
call.i @@NewZSLArray@@, 4
pop.v.v local.dirs
;   var back = ""
push.s ""
conv.s.v
pop.v.v local.back
;   var done = 0
push.i 0
pop.v.i local.done
;   global.tiles = [noone, noone, noone, noone, noone, noone, noone, noone, noone]
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
push.i -4        ; noone
conv.i.v
call.i @@NewZSLArray@@, 9
pop.v.v global.tiles
;   while (done < 10) {
loop1:
push.v local.done
push.i 10
set.i.v lt
bf done2
;       var d = dirs[irandom(3)]
push.i 3
conv.i.v
call.i irandom, 1
conv.v.i
push.v local.dirs[]
pop.v.v local.d
;       if (d != back) {
push.v local.d
push.v local.back
set.v.v ne
bf else3
;           var gap = gap_cell()
call.i gap_cell, 0
pop.v.v local.gap
;           var from = -1
push.i -1
pop.v.i local.from
;           if (d == "left" && gap mod 3 < 2)
push.v local.d
push.s "left"
conv.s.v
set.v.v eq
bf else4
push.v local.gap
push.i 3
mod.i.v
push.i 2
set.i.v lt
bf else4
;               from = gap + 1
push.v local.gap
push.i 1
add.i.v
pop.v.v local.from
else4:
;           if (d == "right" && gap mod 3 > 0)
push.v local.d
push.s "right"
conv.s.v
set.v.v eq
bf else5
push.v local.gap
push.i 3
mod.i.v
push.i 0
set.i.v gt
bf else5
;               from = gap - 1
push.v local.gap
push.i 1
sub.i.v
pop.v.v local.from
else5:
;           if (d == "up" && gap < 6)
push.v local.d
push.s "up"
conv.s.v
set.v.v eq
bf else6
push.v local.gap
push.i 6
set.i.v lt
bf else6
;               from = gap + 3
push.v local.gap
push.i 3
add.i.v
pop.v.v local.from
else6:
;           if (d == "down" && gap > 2)
push.v local.d
push.s "down"
conv.s.v
set.v.v eq
bf else7
push.v local.gap
push.i 2
set.i.v gt
bf else7
;               from = gap - 3
push.v local.gap
push.i 3
sub.i.v
pop.v.v local.from
else7:
;           if (from >= 0) {
push.v local.from
push.i 0
set.i.v ge
bf else8
;               global.board[gap] = global.board[from]
push.v local.from
conv.v.i
push.v global.board[]
push.v local.gap
conv.v.i
pop.v.v global.board[]
;               global.board[from] = 0
push.i 0
conv.i.v
push.v local.from
conv.v.i
pop.v.v global.board[]
;               done += 1
push.v local.done
push.i 1
add.i.v
pop.v.v local.done
;               if (d == "left")
push.v local.d
push.s "left"
conv.s.v
set.v.v eq
bf else9
;                   back = "right"
push.s "right"
conv.s.v
pop.v.v local.back
else9:
;               if (d == "right")
push.v local.d
push.s "right"
conv.s.v
set.v.v eq
bf else10
;                   back = "left"
push.s "left"
conv.s.v
pop.v.v local.back
else10:
;               if (d == "up")
push.v local.d
push.s "up"
conv.s.v
set.v.v eq
bf else11
;                   back = "down"
push.s "down"
conv.s.v
pop.v.v local.back
else11:
;               if (d == "down")
push.v local.d
push.s "down"
conv.s.v
set.v.v eq
bf else12
;                   back = "up"
push.s "up"
conv.s.v
pop.v.v local.back
else12:
else8:
else3:
b loop1
done2:
;   global.start = board_copy(global.board)
push.v global.board
call.i board_copy, 1
pop.v.v global.start
;   ds_list_clear(global.history)
push.v global.history
call.i ds_list_clear, 1
popz.v
;   global.moves = 0
push.i 0
pop.v.i global.moves
;   global.play_time = 0
push.i 0
pop.v.i global.play_time
;   place_tiles()
call.i place_tiles, 0
popz.v
;   global.state = "play"
push.s "play"
conv.s.v
pop.v.v global.state
;   report("new puzzle for " + global.player + ": " + board_text())
push.s "new puzzle for "
conv.s.v
push.v global.player
add.v.v
push.s ": "
conv.s.v
add.v.v
call.i board_text, 0
add.v.v
call.i report, 1
popz.v
