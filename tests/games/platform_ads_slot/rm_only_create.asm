; Advertising slots run 0 to 4: slot 4 answers its width, and moving slot 5
; ends the game with the slot error.
; show_debug_message(string(ads_get_display_width(4)))
push.i 4
conv.i.v
call.i ads_get_display_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; analytics_event_ext("start", "lives", 3)
push.i 3
conv.i.v
push.s "lives"
conv.s.v
push.s "start"
conv.s.v
call.i analytics_event_ext, 3
popz.v
; ads_move(10, 20, 5)
push.i 5
conv.i.v
push.i 20
conv.i.v
push.i 10
conv.i.v
call.i ads_move, 3
popz.v
