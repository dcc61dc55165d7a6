; scr_down(): calls itself with no end, as a method on self (call.v of its
; script index)
push.i -1
conv.i.v
push.i.w 100000
conv.i.v
call.v 0
popz.v
exit.i
