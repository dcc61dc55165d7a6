; The collector without its thread frees what dies on the main thread, in
; slot order: each struct's array was made first, so it is swept first.
; debug_event("MultithreadGCOff")
push.s "MultithreadGCOff"
conv.s.v
call.i debug_event, 1
popz.v
; global.kept = [7, 8]: an array that a dying struct shares
push.i 8
conv.i.v
push.i 7
conv.i.v
call.i @@NewZSLArray@@, 2
pop.v.v global.kept
push.i 0
pop.v.i global.frame
