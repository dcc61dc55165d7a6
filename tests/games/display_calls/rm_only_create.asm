; The display and window built-ins as a game calls them: the timing method,
; the ignored window options, the caption and colour, the visible
; rectangles of a rectangle off every display, then the game ends.
; show_debug_message(string(display_get_timing_method()))
call.i display_get_timing_method, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; display_set_timing_method(2)
push.i 2
conv.i.v
call.i display_set_timing_method, 1
popz.v
; show_debug_message(string(display_get_timing_method()))
call.i display_get_timing_method, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; display_set_timing_method(0)
push.i 0
conv.i.v
call.i display_set_timing_method, 1
popz.v
; show_debug_message(string(display_get_timing_method()))
call.i display_get_timing_method, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; window_set_showborder("anything")
push.s "anything"
conv.s.v
call.i window_set_showborder, 1
popz.v
; show_debug_message(string(window_get_showborder()))
call.i window_get_showborder, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; window_default()
call.i window_default, 0
popz.v
; window_set_caption("My game")
push.s "My game"
conv.s.v
call.i window_set_caption, 1
popz.v
; show_debug_message(window_get_caption())
call.i window_get_caption, 0
call.i show_debug_message, 1
popz.v
; window_set_colour($123456)
push.i 1193046
conv.i.v
call.i window_set_colour, 1
popz.v
; show_debug_message(string(window_get_colour()))
call.i window_get_colour, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; display_set_sleep_margin(4)
push.i 4
conv.i.v
call.i display_set_sleep_margin, 1
popz.v
; show_debug_message(string(display_get_sleep_margin()))
call.i display_get_sleep_margin, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(array_length(window_get_visible_rects(-90000, -90000, -80000, -80000))))
push.i -80000
conv.i.v
push.i -80000
conv.i.v
push.i -90000
conv.i.v
push.i -90000
conv.i.v
call.i window_get_visible_rects, 4
call.i array_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
