; The colours of a few pixels the player sees, read back from the room's
; drawing: in the intro the backdrop, the logo's banner and a letter, and
; the spinner (a star half faded in, and a corner of it turned past
; where the unturned tile would end); on the board the panel's rim, a dot
; of its edge and the panel between two dots, the panel between two cells,
; the empty cell, a tile and a pixel of a tile's digit.
;   var s = "pixels"
push.s "pixels"
conv.s.v
pop.v.v local.s
;   var xs = []
call.i @@NewZSLArray@@, 0
pop.v.v local.xs
;   var ys = []
call.i @@NewZSLArray@@, 0
pop.v.v local.ys
;   if (global.state == "intro") {
push.v global.state
push.s "intro"
conv.s.v
set.v.v eq
bf else1
;       xs = [4, 110, 199, 200, 200]
push.i 200
conv.i.v
push.i 200
conv.i.v
push.i 199
conv.i.v
push.i 110
conv.i.v
push.i 4
conv.i.v
call.i @@NewZSLArray@@, 5
pop.v.v local.xs
;       ys = [4, 86, 80, 180, 155]
push.i 155
conv.i.v
push.i 180
conv.i.v
push.i 80
conv.i.v
push.i 86
conv.i.v
push.i 4
conv.i.v
call.i @@NewZSLArray@@, 5
pop.v.v local.ys
b endif2
else1:
;   } else {
;       xs = [123, 128, 128, 175, 150, 140, 154]
push.i 154
conv.i.v
push.i 140
conv.i.v
push.i 150
conv.i.v
push.i 175
conv.i.v
push.i 128
conv.i.v
push.i 128
conv.i.v
push.i 123
conv.i.v
call.i @@NewZSLArray@@, 7
pop.v.v local.xs
;       ys = [140, 140, 142, 100, 130, 110, 95]
push.i 95
conv.i.v
push.i 110
conv.i.v
push.i 130
conv.i.v
push.i 100
conv.i.v
push.i 142
conv.i.v
push.i 140
conv.i.v
push.i 140
conv.i.v
call.i @@NewZSLArray@@, 7
pop.v.v local.ys
endif2:
;   for (var i = 0; i < array_length(xs); i += 1) {
push.i 0
pop.v.i local.i
loop3:
push.v local.i
push.v local.xs
call.i array_length, 1
set.v.v lt
bf done5
;       var c = draw_getpixel(xs[i], ys[i])
push.v local.i
conv.v.i
push.v local.ys[]
push.v local.i
conv.v.i
push.v local.xs[]
call.i draw_getpixel, 2
pop.v.v local.c
;       s += " (" + string(xs[i]) + "," + string(ys[i]) + ") " + string(colour_get_red(c)) + "," + string(colour_get_green(c)) + "," + string(colour_get_blue(c))
push.v local.s
push.s " ("
conv.s.v
push.v local.i
conv.v.i
push.v local.xs[]
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.i
conv.v.i
push.v local.ys[]
call.i string, 1
add.v.v
push.s ") "
conv.s.v
add.v.v
push.v local.c
call.i colour_get_red, 1
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.c
call.i colour_get_green, 1
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v local.c
call.i colour_get_blue, 1
call.i string, 1
add.v.v
add.v.v
pop.v.v local.s
next4:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop3
done5:
;   report(s)
push.v local.s
call.i report, 1
popz.v
