; What a saved game must bring back, as one line: the globals, the player,
; the coins still there, the level's used blocks and the platforms.
;   var used = 0
;   for (var j = 0; j < tilemap_get_height(global.tm); j++)
;       for (var i = 0; i < tilemap_get_width(global.tm); i++)
;           if (tile_get_index(tilemap_get(global.tm, i, j)) == 5) used++
push.i 0
pop.v.i local.used
push.i 0
pop.v.i local.j
rows:
push.v local.j
push.v global.tm
call.i tilemap_get_height, 1
set.v.v lt
bf rows_done
push.i 0
pop.v.i local.i
cells:
push.v local.i
push.v global.tm
call.i tilemap_get_width, 1
set.v.v lt
bf cells_done
push.v local.j
push.v local.i
push.v global.tm
call.i tilemap_get, 3
call.i tile_get_index, 1
push.i 5
set.i.v eq
bf next_cell
push.v local.used
push.i 1
add.i.v
pop.v.v local.used
next_cell:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b cells
cells_done:
push.v local.j
push.i 1
add.i.v
pop.v.v local.j
b rows
rows_done:
;   var p = instance_find(obj_player, 0)
;   var s = "coins " + string(global.coins) + ", deaths " + string(global.deaths) + ", time " + string(global.frame)
;       + ", player " + xy(p.x, p.y)
;       + ", coins left " + string(instance_number(obj_coin)) + ", used blocks " + string(used)
push.i 0
conv.i.v
push.i 1          ; obj_player
conv.i.v
call.i instance_find, 2
pop.v.v local.p
push.s "coins "
conv.s.v
push.v global.coins
call.i string, 1
add.v.v
push.s ", deaths "
conv.s.v
add.v.v
push.v global.deaths
call.i string, 1
add.v.v
push.s ", time "
conv.s.v
add.v.v
push.v global.frame
call.i string, 1
add.v.v
push.s ", player "
conv.s.v
add.v.v
push.v local.p
push.v stacktop.y
push.v local.p
push.v stacktop.x
call.i xy, 2
add.v.v
push.s ", coins left "
conv.s.v
add.v.v
push.i 2          ; obj_coin
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s ", used blocks "
conv.s.v
add.v.v
push.v local.used
call.i string, 1
add.v.v
pop.v.v local.s
;   with (obj_platform) s += ", platform " + xy(x, y)
push.i 5          ; obj_platform
pushenv platforms_done
platforms:
push.v local.s
push.s ", platform "
conv.s.v
add.v.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
pop.v.v local.s
platforms_done:
popenv platforms
;   return s
push.v local.s
ret.v
