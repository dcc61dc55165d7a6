; A cloud save with a number and a text passes (one text is enough) and
; answers the request counter; three arguments end the game with the count
; error.
; show_debug_message(string(cloud_string_save(1, "slot")))
push.s "slot"
conv.s.v
push.i 1
conv.i.v
call.i cloud_string_save, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; cloud_string_save("text", "slot", "extra")
push.s "extra"
conv.s.v
push.s "slot"
conv.s.v
push.s "text"
conv.s.v
call.i cloud_string_save, 3
popz.v
