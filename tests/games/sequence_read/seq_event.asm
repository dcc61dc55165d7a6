; Bound to the sequence's step event and its moment; nothing runs it here.
push.i 0
conv.i.v
ret.v
