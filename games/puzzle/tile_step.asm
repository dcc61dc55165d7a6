; A slide takes 8 frames, eased by the curve's "tile" channel (a little
; past the cell and back).
;   if (slide < 1) {
push.v self.slide
push.i 1
set.i.v lt
bf else1
;       slide = min(slide + 0.125, 1)
push.i 1
conv.i.v
push.v self.slide
push.d 0.125
add.d.v
call.i min, 2
pop.v.v self.slide
;       var e = animcurve_channel_evaluate(global.ch_tile, slide)
push.v self.slide
push.v global.ch_tile
call.i animcurve_channel_evaluate, 2
pop.v.v local.e
;       x = lerp(from_x, to_x, e)
push.v local.e
push.v self.to_x
push.v self.from_x
call.i lerp, 3
pop.v.v self.x
;       y = lerp(from_y, to_y, e)
push.v local.e
push.v self.to_y
push.v self.from_y
call.i lerp, 3
pop.v.v self.y
else1:
