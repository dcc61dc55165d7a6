; global.s = surface_create(8, 8): the create event runs before any drawing,
; the last event the error report knew of before it named the draw event.
push.i 8
conv.i.v
push.i 8
conv.i.v
call.i surface_create, 2
pop.v.v global.s
