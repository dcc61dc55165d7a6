; Called from two scripts: two records in the call tree, one line in the dump.
push.i 1
conv.i.v
ret.v
