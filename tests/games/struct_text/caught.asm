; caught(label, e): prints "label: " and what was caught, the message of an
; error struct or the thrown value itself (nothing at the start-up run).
push.v builtin.argument_count
push.i 0
conv.i.v
set.v.v eq
bt leave
push.v builtin.argument1
call.i is_struct, 1
conv.v.b
bf plain
push.v builtin.argument1
push.v stacktop.message
pop.v.v local.text
b show
plain:
push.v builtin.argument1
call.i string, 1
pop.v.v local.text
show:
push.v builtin.argument0
push.s ": "
conv.s.v
add.v.v
push.v local.text
add.v.v
call.i show_debug_message, 1
popz.v
leave:
