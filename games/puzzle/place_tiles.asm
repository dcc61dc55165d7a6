; The tile instances for the board: one per number, at its cell.
;   instance_destroy(obj_tile)
push.i 1         ; obj_tile
conv.i.v
call.i instance_destroy, 1
popz.v
;   global.tiles = []
call.i @@NewZSLArray@@, 0
pop.v.v global.tiles
;   global.tiles[0] = noone
push.i -4        ; noone
conv.i.v
push.i 0
pop.v.v global.tiles[]
;   for (var i = 0; i < 9; i += 1) {
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.i 9
set.i.v lt
bf done3
;       var n = global.board[i]
push.v local.i
conv.v.i
push.v global.board[]
pop.v.v local.n
;       if (n > 0) {
push.v local.n
push.i 0
set.i.v gt
bf else4
;           var t = instance_create_layer(cell_x(i), cell_y(i), "Tiles", obj_tile)
push.i 1         ; obj_tile
conv.i.v
push.s "Tiles"
conv.s.v
push.v local.i
call.i cell_y, 1
push.v local.i
call.i cell_x, 1
call.i instance_create_layer, 4
pop.v.v local.t
;           t.number = n
push.v local.n
push.v local.t
pop.v.v stacktop.number
;           global.tiles[n] = t
push.v local.t
push.v local.n
conv.v.i
pop.v.v global.tiles[]
else4:
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done3:
