; The getter of the accessor member "answer".
push.i 42
conv.i.v
ret.v
