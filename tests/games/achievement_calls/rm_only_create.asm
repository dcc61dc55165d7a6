; Achievement built-ins on a platform without the service: a post with a
; name and a number answers 0, the queries answer 0 and "", the event writes
; its line, and a number as the name ends the game with the type error.
; show_debug_message(string(achievement_post("gold", 10.0)))
push.d 10.0
conv.d.v
push.s "gold"
conv.s.v
call.i achievement_post, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(achievement_post_score("board", 99.0)))
push.d 99.0
conv.d.v
push.s "board"
conv.s.v
call.i achievement_post_score, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(achievement_available()))
call.i achievement_available, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(achievement_login_status()))
call.i achievement_login_status, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(achievement_event("ev")))
push.s "ev"
conv.s.v
call.i achievement_event, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(openfeint_accept_challenge()): an empty line
call.i openfeint_accept_challenge, 0
call.i show_debug_message, 1
popz.v
; achievement_post(1, 10.0)
push.d 10.0
conv.d.v
push.i 1
conv.i.v
call.i achievement_post, 2
popz.v
call.i game_end, 0
popz.v
