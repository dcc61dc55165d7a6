; A crate or a ball on a ball.
;   hit("a ball")
push.s "a ball"
conv.s.v
call.i hit, 1
popz.v
