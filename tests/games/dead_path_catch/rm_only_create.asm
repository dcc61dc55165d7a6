; try { throw "boom"; show_debug_message("dead: never shown") }
; catch (e) { show_debug_message("caught " + e) } finally { show_debug_message("finally") }
; The try body ends in the throw and a message call that never runs, and
; falls straight into the catch block, whose first instruction pops the
; exception: run from the start that pop would be below the frame, but
; only after the throw, which never returns. The code is not refused: it
; runs, its pops checked. The number after an instruction is its byte offset.
push.i 144                              ; 0 the finally block's offset
conv.i.v
push.i 76                               ; 8 the catch block's offset
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.s "boom"
conv.s.v
call.i @@throw@@, 1
popz.v
push.s "dead: never shown"              ; 52 the message call after the throw
conv.s.v
call.i show_debug_message, 1
popz.v
catch:
pop.v.v local.e                         ; 76 the exception, on the stack only when the throw brought it here
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
push.s "caught "
conv.s.v
push.v local.e
add.v.v
call.i show_debug_message, 1
popz.v
finally:
push.s "finally"                        ; 144
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@finish_finally@@, 0
popz.v
push.s "after the try"
conv.s.v
call.i show_debug_message, 1
popz.v
; Past a call that does return, a pop below the frame: not refused either,
; it raises the underflow when it runs (caught here, so the game goes on).
push.i -1                               ; 204 no finally
conv.i.v
push.i 260                              ; 212 the catch block's offset
conv.i.v
call.i @@try_hook@@, 2
popz.v
call.i scr_returns, 0
popz.v
popz.v                                  ; 244 nothing left to pop
call.i @@try_unhook@@, 0
popz.v
caught:
pop.v.v local.e                         ; 260
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
push.s "caught "
conv.s.v
push.v local.e
push.v stacktop.message
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
