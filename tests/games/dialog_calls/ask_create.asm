; Modal dialogs: get_integer answered 12abc, then cancelled.
push.i 0
conv.i.v
push.s "number?"
conv.s.v
call.i get_integer, 2
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.s "number?"
conv.s.v
call.i get_integer, 2
call.i show_debug_message, 1
popz.v
; The save dialog proposes txt; the chosen file, outside the game and save
; folders (in the folder that holds the run's scratch folder: the temporary
; folder), becomes writable. It is deleted again, so the run leaves nothing
; there; the result is not shown: a run of the same test beside this one may
; have deleted it first. Its folder varies from run to run: only the name
; is shown.
push.s "out"
conv.s.v
push.s "Text|*.txt|All|*.*"
conv.s.v
call.i get_save_filename, 2
pop.v.v global.path
push.v global.path
call.i filename_name, 1
call.i show_debug_message, 1
popz.v
push.v global.path
call.i file_text_open_write, 1
pop.v.v global.file
push.s "chosen"
conv.s.v
push.v global.file
call.i file_text_write_string, 2
popz.v
push.v global.file
call.i file_text_close, 1
popz.v
push.v global.file
call.i show_debug_message, 1
popz.v
push.v global.path
call.i file_delete, 1
popz.v
; A cancelled open dialog gives the empty string.
push.s ""
conv.s.v
push.s "All|*.*"
conv.s.v
call.i get_open_filename, 2
call.i string_length, 1
call.i show_debug_message, 1
popz.v
; Queued dialogs: three messages, two logins, a question, an input query.
push.s "one"
conv.s.v
call.i show_message_async, 1
popz.v
push.s "two"
conv.s.v
call.i show_message_async, 1
popz.v
push.s "three"
conv.s.v
call.i show_message_async, 1
popz.v
push.s ""
conv.s.v
push.s "name"
conv.s.v
call.i get_login_async, 2
popz.v
push.s ""
conv.s.v
push.s ""
conv.s.v
call.i get_login_async, 2
popz.v
push.s "sure?"
conv.s.v
call.i show_question_async, 1
popz.v
push.i 5
conv.i.v
push.s "how many?"
conv.s.v
call.i get_integer_async, 2
popz.v
push.i 0
pop.v.i global.answers
push.s "queued"
conv.s.v
call.i show_debug_message, 1
popz.v
