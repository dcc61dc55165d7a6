; obj_sprites' draw: global.count rotated 32x32 sprites spread over the room.
;   var f = global.frame;
;   for (var i = 0; i < global.count; i++)
;       draw_sprite_ext(spr_box, 0, (i * 13) mod 1280, (i * 7) mod 720, 1, 1, (i + f) mod 360, c_white, 1);
push.v global.frame
pop.v.v local.f
push.i 0
pop.v.i local.i
b test
loop:
push.i 1
conv.i.v
push.i.w 16777215
conv.i.v
push.l.v local.i
push.l.v local.f
add.v.v
push.i 360
mod.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.l.v local.i
push.i 7
mul.i.v
push.i 720
mod.i.v
push.l.v local.i
push.i 13
mul.i.v
push.i 1280
mod.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_sprite_ext, 9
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
