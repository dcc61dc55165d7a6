; A crate or a ball on the lift.
;   hit("the lift")
push.s "the lift"
conv.s.v
call.i hit, 1
popz.v
