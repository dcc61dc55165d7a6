; A red 8x8 square at the instance.
push.i 255
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.v self.y
push.i 7
add.i.v
push.v self.x
push.i 7
add.i.v
push.v self.y
push.v self.x
call.i draw_rectangle, 5
popz.v
