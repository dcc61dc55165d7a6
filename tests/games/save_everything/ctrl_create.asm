; The step counter is a list and the second save goes into a buffer: a saved
; game holds neither, so both carry on across the loads.
call.i ds_list_create, 0
pop.v.v global.steps
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1024
conv.i.v
call.i buffer_create, 3
pop.v.v global.buf
