; Each ball takes its heading and speed from its place in the creation order,
; so every run moves the same way.
;   global.balls += 1; n = global.balls
;   direction = (n * 67 + 20) mod 360; speed = 1.5 + (n mod 3) * 0.5
;   image_index = n mod 4; flash = 0
push.v global.balls
push.i 1
add.i.v
pop.v.v global.balls
push.v global.balls
pop.v.v self.n
push.v self.n
push.i 67
mul.i.v
push.i 20
add.i.v
push.i 360
mod.i.v
pop.v.v self.direction
push.v self.n
push.i 3
mod.i.v
push.d 0.5
mul.d.v
push.d 1.5
add.d.v
pop.v.v self.speed
push.v self.n
push.i 4
mod.i.v
pop.v.v self.image_index
push.i 0
pop.v.i self.flash
