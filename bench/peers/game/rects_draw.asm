; obj_rects' draw: global.count filled 16x16 rectangles spread over the room.
;   for (var i = 0; i < global.count; i++) {
;       var rx = (i * 13) mod 1264, ry = (i * 7) mod 704;
;       draw_rectangle(rx, ry, rx + 16, ry + 16, false);
;   }
push.i 0
pop.v.i local.i
b test
loop:
push.l.v local.i
push.i 13
mul.i.v
push.i 1264
mod.i.v
pop.v.v local.rx
push.l.v local.i
push.i 7
mul.i.v
push.i 704
mod.i.v
pop.v.v local.ry
push.i 0
conv.i.v
push.l.v local.ry
push.i 16
add.i.v
push.l.v local.rx
push.i 16
add.i.v
push.l.v local.ry
push.l.v local.rx
call.i draw_rectangle, 5
popz.v
push.l.v local.i
push.i 1
add.i.v
pop.v.v local.i
test:
push.l.v local.i
push.v global.count
set.v.v lt
bt loop
