; Shot.step(): one frame of flight; false once the shot is spent or out of
; the room.
;   px += vx
push.v self.px
push.v self.vx
add.v.v
pop.v.v self.px
;   py += vy
push.v self.py
push.v self.vy
add.v.v
pop.v.v self.py
;   life -= 1
push.v self.life
push.i 1
sub.i.v
pop.v.v self.life
;   return life > 0 && px > 0 && px < room_width && py > 0 && py < room_height
push.v self.life
push.i 0
set.i.v gt
bf no1
push.v self.px
push.i 0
set.i.v gt
bf no1
push.v self.px
push.v builtin.room_width
set.v.v lt
bf no1
push.v self.py
push.i 0
set.i.v gt
bf no1
push.v self.py
push.v builtin.room_height
set.v.v lt
bf no1
push.i 1
conv.i.b
b yes2
no1:
push.i 0
conv.i.b
yes2:
conv.b.v
ret.v
