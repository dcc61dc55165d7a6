; Prints when the runtime calls it on the effect's host, with the layer id
; it is given. Under the object model a script's code also runs once at
; start-up on the global object: nothing to print then.
call.i @@This@@, 0
call.i @@Global@@, 0
set.v.v eq
bt leave
push.s "effect layer_begin, layer "
conv.s.v
push.v builtin.argument0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
leave:
