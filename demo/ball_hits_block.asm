; A solid block: the ball stands at its previous position here. It turns
; back along the axis whose move runs into the block, or along both at a
; corner.
;   turned = false
;   if place_meeting(x + hspeed, y, obj_block) { hspeed = -hspeed; turned = true }
;   if place_meeting(x, y + vspeed, obj_block) { vspeed = -vspeed; turned = true }
;   if !turned { hspeed = -hspeed; vspeed = -vspeed }
;   ball_flash()
push.i 0
pop.v.i self.turned
push.i 1
conv.i.v
push.v self.y
push.v self.x
push.v self.hspeed
add.v.v
call.i place_meeting, 3
conv.v.b
bf vertical
push.v self.hspeed
neg.v
pop.v.v self.hspeed
push.i 1
pop.v.i self.turned
vertical:
push.i 1
conv.i.v
push.v self.y
push.v self.vspeed
add.v.v
push.v self.x
call.i place_meeting, 3
conv.v.b
bf corner
push.v self.vspeed
neg.v
pop.v.v self.vspeed
push.i 1
pop.v.i self.turned
corner:
push.v self.turned
push.i 0
set.i.v eq
bf flash
push.v self.hspeed
neg.v
pop.v.v self.hspeed
push.v self.vspeed
neg.v
pop.v.v self.vspeed
flash:
call.i ball_flash, 0
popz.v
