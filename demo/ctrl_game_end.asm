; The game end event: however the game ends (game_end, the window closed,
; SIGTERM or Ctrl+C), it says how far it got.
; show_debug_message("demo: game end after " + string(global.frames) + " frames, " + string(global.hits) + " hits")
push.s "demo: game end after "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " frames, "
conv.s.v
add.v.v
push.v global.hits
call.i string, 1
add.v.v
push.s " hits"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
