; Prints the id of the instance the call runs on. Under the object model a
; script's code also runs once at start-up on the global object: nothing to
; print then.
call.i @@This@@, 0
call.i @@Global@@, 0
set.v.v eq
bt leave
push.v builtin.id
call.i show_debug_message, 1
popz.v
leave:
