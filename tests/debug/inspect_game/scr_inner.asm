; local.depth = 3 (a short push, 4 bytes; the store 8), then the line the
; debugger test stops on (offset 12): show_debug_message("inside").
push.i 3
pop.v.i local.depth
push.s "inside"
conv.s.v
call.i show_debug_message, 1
popz.v
push.l.v local.depth
ret.v
