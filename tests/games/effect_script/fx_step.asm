; Prints when the runtime calls it on the effect's host. Under the object
; model a script's code also runs once at start-up on the global object:
; nothing to print then.
call.i @@This@@, 0
call.i @@Global@@, 0
set.v.v eq
bt leave
push.s "effect step"
conv.s.v
call.i show_debug_message, 1
popz.v
leave:
