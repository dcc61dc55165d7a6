; A new puzzle: the solved board shuffled by 10 random slides (never one
; straight back), from a seed, so every run deals the same puzzle.
;   global.board = solved_board()
call.i solved_board, 0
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
;           var from = tile_beside(gap, d)
push.v local.d
push.v local.gap
call.i tile_beside, 2
pop.v.v local.from
;           if (from >= 0) {
push.v local.from
push.i 0
set.i.v ge
bf else4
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
;               back = opposite(d)
push.v local.d
call.i opposite, 1
pop.v.v local.back
else4:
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
