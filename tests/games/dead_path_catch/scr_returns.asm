; Returns at once.
push.i 1
conv.i.v
ret.v
