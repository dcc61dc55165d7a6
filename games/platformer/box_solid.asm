; Whether a box (left, top, right, bottom) touches a solid tile. The boxes
; asked about are at most a tile wide and high, so their corners suffice.
;   return tile_solid(argument0, argument1) || tile_solid(argument2, argument1)
;       || tile_solid(argument0, argument3) || tile_solid(argument2, argument3)
push.v builtin.argument1
push.v builtin.argument0
call.i tile_solid, 2
conv.v.b
bt yes
push.v builtin.argument1
push.v builtin.argument2
call.i tile_solid, 2
conv.v.b
bt yes
push.v builtin.argument3
push.v builtin.argument0
call.i tile_solid, 2
conv.v.b
bt yes
push.v builtin.argument3
push.v builtin.argument2
call.i tile_solid, 2
ret.v
yes:
push.i 1
conv.i.v
ret.v
