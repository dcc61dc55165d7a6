; The slide that undoes a slide in direction argument0.
;   if (argument0 == "left")
push.v builtin.argument0
push.s "left"
conv.s.v
set.v.v eq
bf else1
;       return "right"
push.s "right"
conv.s.v
ret.v
else1:
;   if (argument0 == "right")
push.v builtin.argument0
push.s "right"
conv.s.v
set.v.v eq
bf else2
;       return "left"
push.s "left"
conv.s.v
ret.v
else2:
;   if (argument0 == "up")
push.v builtin.argument0
push.s "up"
conv.s.v
set.v.v eq
bf else3
;       return "down"
push.s "down"
conv.s.v
ret.v
else3:
;   return "up"
push.s "up"
conv.s.v
ret.v
