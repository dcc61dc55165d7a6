; string() of structs the engine makes: a struct without a toString lists
; its members (sprite_get_info's, beside json_stringify of it), and a
; sequence struct shows what its property members' getters give. A script
; the dispatch build refuses is named by the error, not its caller.
; info = sprite_get_info(spr_three)
push.i 0
conv.i.v
call.i sprite_get_info, 1
pop.v.v local.info
; show_debug_message(string(info)); show_debug_message(json_stringify(info))
push.v local.info
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v local.info
call.i json_stringify, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sequence_get(seq_walk)))
push.i 0
conv.i.v
call.i sequence_get, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; try { broken(1) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch0)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.i 1
conv.i.v
call.i broken, 1
popz.v
push.s "broken(1) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after0
catch0:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "broken(1) threw"
conv.s.v
call.i caught, 2
popz.v
after0:
; the error struct of the refusal names the refused script
push.v local.e
push.v stacktop.script
push.s "e.script"
conv.s.v
call.i caught, 2
popz.v
push.v local.e
push.v stacktop.stacktrace
call.i string, 1
push.s "e.stacktrace"
conv.s.v
call.i caught, 2
popz.v
call.i game_end, 0
popz.v
