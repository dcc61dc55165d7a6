; Enemies wear the two-frame sprite the game loaded at run time; the first
; shot comes at a random time (alarm 0), which the culling holds still
; while the enemy is away from the view.
;   sprite_index = global.spr_enemy
push.v global.spr_enemy
pop.v.v self.sprite_index
;   image_speed = 0.125
push.d 0.125
pop.v.d self.image_speed
;   hp = 2
push.i 2
pop.v.i self.hp
;   alarm[0] = 30 + irandom(90)
push.i 30
push.i 90
conv.i.v
call.i irandom, 1
add.v.i
push.i 0
pop.v.v self.alarm[]
