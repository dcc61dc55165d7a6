; Slides the tile beside the gap into it, in the direction argument0 names
; ("left", "right", "up", "down": the way the tile moves); false when no
; tile lies on that side of the gap. The tile instance eases to its new cell.
;   var dir = argument0
push.v builtin.argument0
pop.v.v local.dir
;   var gap = gap_cell()
call.i gap_cell, 0
pop.v.v local.gap
;   var from = tile_beside(gap, dir)
push.v local.dir
push.v local.gap
call.i tile_beside, 2
pop.v.v local.from
;   if (from < 0)
push.v local.from
push.i 0
set.i.v lt
bf else1
;       return false
push.i 0
conv.i.b
conv.b.v
ret.v
else1:
;   var n = global.board[from]
push.v local.from
conv.v.i
push.v global.board[]
pop.v.v local.n
;   global.board[gap] = n
push.v local.n
push.v local.gap
conv.v.i
pop.v.v global.board[]
;   global.board[from] = 0
push.i 0
conv.i.v
push.v local.from
conv.v.i
pop.v.v global.board[]
;   var t = global.tiles[n]
push.v local.n
conv.v.i
push.v global.tiles[]
pop.v.v local.t
;   t.from_x = cell_x(from)
push.v local.from
call.i cell_x, 1
push.v local.t
pop.v.v stacktop.from_x
;   t.from_y = cell_y(from)
push.v local.from
call.i cell_y, 1
push.v local.t
pop.v.v stacktop.from_y
;   t.to_x = cell_x(gap)
push.v local.gap
call.i cell_x, 1
push.v local.t
pop.v.v stacktop.to_x
;   t.to_y = cell_y(gap)
push.v local.gap
call.i cell_y, 1
push.v local.t
pop.v.v stacktop.to_y
;   t.slide = 0
push.i 0
conv.i.v
push.v local.t
pop.v.v stacktop.slide
;   audio_play_sound(snd_slide, 5, false)
push.i 0
conv.i.b
conv.b.v
push.i 5
conv.i.v
push.i 1         ; snd_slide
conv.i.v
call.i audio_play_sound, 3
popz.v
;   return true
push.i 1
conv.i.b
conv.b.v
ret.v
