; In the room, over the enemies: the enemy shots and the score popups. The
; first frame also reads back the run-time sprites as drawn.
;   if (global.frame == 1)
push.v global.frame
push.i 1
set.i.v eq
bf else1
;       probe_sprites()
call.i probe_sprites, 0
popz.v
else1:
;   for (var i = 0; i < array_length(global.shots); i++)
push.i 0
pop.v.i local.i
for2:
push.v local.i
push.v global.shots
call.i array_length, 1
set.v.v lt
bf done4
;       with (global.shots[i])
push.v local.i
conv.v.i
push.v global.shots[]
push.i -9
pushenv wend5
with6:
;           draw_sprite(spr_shot, 0, px, py)
push.v self.py
push.v self.px
push.i 0
conv.i.v
push.i 1          ; spr_shot
conv.i.v
call.i draw_sprite, 4
popz.v
wend5:
popenv with6
next3:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for2
done4:
;   for (var i = 0; i < array_length(global.popups); i++)
push.i 0
pop.v.i local.i
for7:
push.v local.i
push.v global.popups
call.i array_length, 1
set.v.v lt
bf done9
;       var p = global.popups[i]
push.v local.i
conv.v.i
push.v global.popups[]
pop.v.v local.p
;       p.draw()
push.v local.p
push.v local.p
push.v stacktop.draw
call.v 0
popz.v
next8:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for7
done9:
