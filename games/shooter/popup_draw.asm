; Popup.draw(): the text, fading over its last 20 frames.
;   draw_set_colour(c_yellow)
push.i 65535          ; c_yellow
conv.i.v
call.i draw_set_colour, 1
popz.v
;   draw_set_alpha(min(1, life / 20))
push.v self.life
push.i 20
div.i.v
push.i 1
conv.i.v
call.i min, 2
call.i draw_set_alpha, 1
popz.v
;   draw_text(px, py, text)
push.v self.text
push.v self.py
push.v self.px
call.i draw_text, 3
popz.v
;   draw_set_alpha(1)
push.i 1
conv.i.v
call.i draw_set_alpha, 1
popz.v
