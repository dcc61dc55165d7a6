; Two queued dialogs in the drawn window: an input query, then a login. The
; events file types into them and presses Enter and the login's OK button.
push.s "Plonko"
conv.s.v
push.s "Your name?"
conv.s.v
call.i get_string_async, 2
popz.v
push.s ""
conv.s.v
push.s ""
conv.s.v
call.i get_login_async, 2
popz.v
push.i 0
pop.v.i global.answers
push.s "queued"
conv.s.v
call.i show_debug_message, 1
popz.v
