; A hit: the ball flashes red for half a second and the hit counter goes up.
;   image_blend = make_colour_rgb(255, 64, 64); flash = 30; global.hits += 1
push.i.w 4210943
pop.v.i self.image_blend
push.i 30
pop.v.i self.flash
push.v global.hits
push.i 1
add.i.v
pop.v.v global.hits
