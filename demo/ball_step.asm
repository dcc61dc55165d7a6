; Turns back at the room's edges (the ground's top at the bottom), and fades
; the hit flash out.
;   if (x < 8 && hspeed < 0) || (x > 632 && hspeed > 0) hspeed = -hspeed
push.v self.x
push.i 8
set.i.v lt
bf right_edge
push.v self.hspeed
push.i 0
set.i.v lt
bf right_edge
push.v self.hspeed
neg.v
pop.v.v self.hspeed
right_edge:
push.v self.x
push.i 632
set.i.v gt
bf top_edge
push.v self.hspeed
push.i 0
set.i.v gt
bf top_edge
push.v self.hspeed
neg.v
pop.v.v self.hspeed
;   if (y < 44 && vspeed < 0) || (y > 320 && vspeed > 0) vspeed = -vspeed
top_edge:
push.v self.y
push.i 44
set.i.v lt
bf bottom_edge
push.v self.vspeed
push.i 0
set.i.v lt
bf bottom_edge
push.v self.vspeed
neg.v
pop.v.v self.vspeed
bottom_edge:
push.v self.y
push.i 320
set.i.v gt
bf fade
push.v self.vspeed
push.i 0
set.i.v gt
bf fade
push.v self.vspeed
neg.v
pop.v.v self.vspeed
;   if (flash > 0) { flash -= 1; if (flash == 0) image_blend = c_white }
fade:
push.v self.flash
push.i 0
set.i.v gt
bf done
push.v self.flash
push.i 1
sub.i.v
pop.v.v self.flash
push.v self.flash
push.i 0
set.i.v eq
bf done
push.i.w 16777215
pop.v.i self.image_blend
done:
