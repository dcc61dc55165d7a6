; function Popup(x, y, text) constructor: a score that floats up from a
; kill and fades (step, draw).
;   px = argument0
push.v builtin.argument0
pop.v.v self.px
;   py = argument1
push.v builtin.argument1
pop.v.v self.py
;   text = argument2
push.v builtin.argument2
pop.v.v self.text
;   life = 40
push.i 40
pop.v.i self.life
;   step = method(self, popup_step)
push.i 100004          ; popup_step
conv.i.v
call.i @@This@@, 0
call.i method, 2
pop.v.v self.step
;   draw = method(self, popup_draw)
push.i 100005          ; popup_draw
conv.i.v
call.i @@This@@, 0
call.i method, 2
pop.v.v self.draw
