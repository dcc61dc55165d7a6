; scores_print(when): the game's own table in one line.
;   var t = global.table
push.v global.table
pop.v.v local.t
;   var line = "shooter: own table " + argument0 + ":"
push.s "shooter: own table "
conv.s.v
push.v builtin.argument0
add.v.v
push.s ":"
conv.s.v
add.v.v
pop.v.v local.line
;   for (var i = 0; i < array_length(t); i++)
push.i 0
pop.v.i local.i
for1:
push.v local.i
push.v local.t
call.i array_length, 1
set.v.v lt
bf done3
;       var e = t[i]
push.v local.i
conv.v.i
push.v local.t[]
pop.v.v local.e
;       line += " " + string(i + 1) + ". " + e.name + " " + string(e.points) + " (" + string(e.kills) + " kills)"
push.v local.line
push.s " "
conv.s.v
push.v local.i
push.i 1
add.i.v
call.i string, 1
add.v.v
push.s ". "
conv.s.v
add.v.v
push.v local.e
push.v stacktop.name
add.v.v
push.s " "
conv.s.v
add.v.v
push.v local.e
push.v stacktop.points
call.i string, 1
add.v.v
push.s " ("
conv.s.v
add.v.v
push.v local.e
push.v stacktop.kills
call.i string, 1
add.v.v
push.s " kills)"
conv.s.v
add.v.v
add.v.v
pop.v.v local.line
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for1
done3:
;   show_debug_message(line)
push.v local.line
call.i show_debug_message, 1
popz.v
