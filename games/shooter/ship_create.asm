; The ship wears the sprite the game loaded at run time.
;   sprite_index = global.spr_ship
push.v global.spr_ship
pop.v.v self.sprite_index
;   image_speed = 0
push.i 0
pop.v.i self.image_speed
;   safe = 0
push.i 0
pop.v.i self.safe
;   cooldown = 0
push.i 0
pop.v.i self.cooldown
