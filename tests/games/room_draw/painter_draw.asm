; A red 8 x 8 square at the instance, drawn by its draw event.
; draw_set_colour(c_red)
push.i 255
conv.i.v
call.i draw_set_colour, 1
popz.v
; draw_rectangle(x, y, x + 7, y + 7, false)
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
