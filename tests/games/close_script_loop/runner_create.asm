; show_debug_message("looping"); while (true) {}: the script never returns
; to the frame loop; the window's close button is seen where its branches
; count down and ends the process (the game's exit code, 0); the game end
; event cannot run.
push.s "looping"
conv.s.v
call.i show_debug_message, 1
popz.v
spin:
b spin
