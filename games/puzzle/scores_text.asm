; The table as the player reads it: "Bea 22, Cy 30".
;   var s = ""
push.s ""
conv.s.v
pop.v.v local.s
;   for (var i = 0; i < ds_list_size(global.scores); i += 1) {
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.v global.scores
call.i ds_list_size, 1
set.v.v lt
bf done3
;       var entry = ds_list_find_value(global.scores, i)
push.v local.i
push.v global.scores
call.i ds_list_find_value, 2
pop.v.v local.entry
;       if (i > 0)
push.v local.i
push.i 0
set.i.v gt
bf else4
;           s += ", "
push.v local.s
push.s ", "
conv.s.v
add.v.v
pop.v.v local.s
else4:
;       s += ds_map_find_value(entry, "name") + " " + string(ds_map_find_value(entry, "moves"))
push.v local.s
push.s "name"
conv.s.v
push.v local.entry
call.i ds_map_find_value, 2
push.s " "
conv.s.v
add.v.v
push.s "moves"
conv.s.v
push.v local.entry
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
add.v.v
pop.v.v local.s
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done3:
;   return s == "" ? "(none)" : s
push.v local.s
push.s ""
conv.s.v
set.v.v eq
bf else5
push.s "(none)"
conv.s.v
b then6
else5:
push.v local.s
then6:
ret.v
