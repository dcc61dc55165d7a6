; Enemies wear the two-frame sprite the game loaded at run time.
;   sprite_index = global.spr_enemy
push.v global.spr_enemy
pop.v.v self.sprite_index
;   image_speed = 0.125
push.d 0.125
pop.v.d self.image_speed
;   hp = 2
push.i 2
pop.v.i self.hp
;   reload = 30 + irandom(90)
push.i 30
push.i 90
conv.i.v
call.i irandom, 1
add.v.i
pop.v.v self.reload
