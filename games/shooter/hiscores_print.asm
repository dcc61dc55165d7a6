; hiscores_print(when): the first five places of the built-in table.
;   var line = "shooter: built-in table " + argument0 + ":"
push.s "shooter: built-in table "
conv.s.v
push.v builtin.argument0
add.v.v
push.s ":"
conv.s.v
add.v.v
pop.v.v local.line
;   for (var i = 1; i <= 5; i++)
push.i 1
pop.v.i local.i
for1:
push.v local.i
push.i 5
set.i.v le
bf done3
;       line += " " + string(i) + ". " + highscore_name(i) + " " + string(highscore_value(i))
push.v local.line
push.s " "
conv.s.v
push.v local.i
call.i string, 1
add.v.v
push.s ". "
conv.s.v
add.v.v
push.v local.i
call.i highscore_name, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v local.i
call.i highscore_value, 1
call.i string, 1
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
