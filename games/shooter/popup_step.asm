; Popup.step(): up half a pixel; false once its time is up.
;   py -= 0.5
push.v self.py
push.d 0.5
sub.d.v
pop.v.v self.py
;   life -= 1
push.v self.life
push.i 1
sub.i.v
pop.v.v self.life
;   return life > 0
push.v self.life
push.i 0
set.i.v gt
conv.b.v
ret.v
