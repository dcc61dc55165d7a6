; A crate or a ball on a wall: the floor is the wall at the bottom.
;   hit(other.y > 250 ? "the floor" : "a wall")
push.v other.y
push.i 250
set.i.v gt
bf side
push.s "the floor"
conv.s.v
b named
side:
push.s "a wall"
conv.s.v
named:
call.i hit, 1
popz.v
