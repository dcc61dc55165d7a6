; target.zsl_who() from the runner: the call runs on the target.
push.s "call on instance 100005 runs on:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i.w 100005
conv.i.v
push.i.w 100000
conv.i.v
call.v 0
popz.v
push.s "and the caller's self is back:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v builtin.id
call.i show_debug_message, 1
popz.v
; abs(self): the instance stands for its id.
push.s "abs(self):"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@This@@, 0
call.i abs, 1
call.i show_debug_message, 1
popz.v
; ["a", "b", "c"]["1"] on an object-model Array.
push.s "array element \"1\":"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "1"
conv.s.v
push.s "c"
conv.s.v
push.s "b"
conv.s.v
push.s "a"
conv.s.v
call.i @@NewArray@@, 3
push.v keyed.#0
call.i show_debug_message, 1
popz.v
; resource: objects, timelines and rooms by name.
push.s "resource obj_runner, tl_intro, rm_only:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "obj_runner"
conv.s.v
push.s "resource"
conv.s.v
call.i @@Global@@, 0
push.v keyed.#0
push.v keyed.#0
call.i show_debug_message, 1
popz.v
push.s "tl_intro"
conv.s.v
push.s "resource"
conv.s.v
call.i @@Global@@, 0
push.v keyed.#0
push.v keyed.#0
call.i show_debug_message, 1
popz.v
push.s "rm_only"
conv.s.v
push.s "resource"
conv.s.v
call.i @@Global@@, 0
push.v keyed.#0
push.v keyed.#0
call.i show_debug_message, 1
popz.v
