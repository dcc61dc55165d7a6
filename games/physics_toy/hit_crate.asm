; A crate or a ball on a crate.
;   hit("a crate")
push.s "a crate"
conv.s.v
call.i hit, 1
popz.v
