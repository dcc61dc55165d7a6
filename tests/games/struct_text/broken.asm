; Code the dispatch build refuses: bf takes a bool, the call leaves a value.
push.v builtin.argument_count
call.i is_struct, 1
bf out
out:
