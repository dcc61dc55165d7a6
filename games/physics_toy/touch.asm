; A collision of the ramp's bodies with the ground: they roll and rest on
; it (the event is what makes them collide), and every event counts.
;   global.events += 1
push.v global.events
push.i 1
add.i.v
pop.v.v global.events
