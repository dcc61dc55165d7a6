; say(label, value): prints "label: value". Under the object model the
; script's code also runs once at start-up, without arguments: nothing to
; print then.
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.v builtin.argument0
push.s ": "
conv.s.v
add.v.v
push.v builtin.argument1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
leave:
