; The animation-update event: counts how often the skeleton is posed for
; this instance.
push.v global.updates
push.i 1
add.i.v
pop.v.v global.updates
