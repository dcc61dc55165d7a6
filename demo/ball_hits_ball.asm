; Two balls meet: each steps back to where it was and turns round.
;   x = xprevious; y = yprevious; hspeed = -hspeed; vspeed = -vspeed; ball_flash()
push.v self.xprevious
pop.v.v self.x
push.v self.yprevious
pop.v.v self.y
push.v self.hspeed
neg.v
pop.v.v self.hspeed
push.v self.vspeed
neg.v
pop.v.v self.vspeed
call.i ball_flash, 0
popz.v
