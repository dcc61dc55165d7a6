; The enemy, and a ring around it once a bullet has hit it.
;   draw_self()
call.i draw_self, 0
popz.v
;   if (hp < 2)
push.v self.hp
push.i 2
set.i.v lt
bf else1
;       draw_set_colour(c_white)
push.i 16777215          ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
;       draw_circle(x, y, 9, true)
push.i 1
conv.i.v
push.i 9
conv.i.v
push.v self.y
push.v self.x
call.i draw_circle, 4
popz.v
else1:
