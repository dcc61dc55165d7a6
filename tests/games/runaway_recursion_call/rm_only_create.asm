; A runaway recursion: the interpreter's stack grows until its limit and the
; run ends with "Stack overflow detected"; the report names a bounded number
; of the frames.
push.s "recursing"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i zsl_Script_scr_down, 0
popz.v
