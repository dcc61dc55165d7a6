; function Popup(x, y, text) constructor: a score that floats up from a
; kill and fades; its methods are statics, shared by every popup through
; the constructor's statics (step, draw).
break -6
bt statics1
;   static step = method(undefined, popup_step)
push.i 100004          ; popup_step
conv.i.v
push.v builtin.undefined
call.i method, 2
pop.v.v static.step
;   static draw = method(undefined, popup_draw)
push.i 100005          ; popup_draw
conv.i.v
push.v builtin.undefined
call.i method, 2
pop.v.v static.draw
break -7
statics1:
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
