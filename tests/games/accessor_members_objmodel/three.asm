; The getter of the accessor member "list": the array [10, 20, 30].
push.i 30
conv.i.v
push.i 20
conv.i.v
push.i 10
conv.i.v
call.i @@NewZSLArray@@, 3
ret.v
