; function Entry(name, points, kills) constructor: a row of the game's own
; high-score table.
;   name = argument0
push.v builtin.argument0
pop.v.v self.name
;   points = argument1
push.v builtin.argument1
pop.v.v self.points
;   kills = argument2
push.v builtin.argument2
pop.v.v self.kills
