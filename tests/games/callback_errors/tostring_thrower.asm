; A toString that throws. The start-up run has the global object as self:
; nothing then.
call.i @@This@@, 0
call.i @@Global@@, 0
set.v.v eq
bt leave
push.s "thrown by toString"
conv.s.v
call.i @@throw@@, 1
popz.v
leave:
