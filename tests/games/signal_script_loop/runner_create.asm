; show_debug_message("looping"); while (true) {}: the script never returns
; to the frame loop, so Ctrl+C is heard where its branches count down and
; ends the process with exit code 128 + 2; the game end event cannot run.
push.s "looping"
conv.s.v
call.i show_debug_message, 1
popz.v
spin:
b spin
