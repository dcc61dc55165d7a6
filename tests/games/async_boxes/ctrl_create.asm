; Queues a question, a message and a second question at once: each opens
; only after the answer before it has been delivered.
push.i 0
pop.v.i global.frames
push.i 0
pop.v.i global.answers
push.s "Play again?"
conv.s.v
call.i show_question_async, 1
pop.v.v global.question
push.s "Well done."
conv.s.v
call.i show_message_async, 1
pop.v.v global.message
push.s "Quit now?"
conv.s.v
call.i show_question_async, 1
pop.v.v global.quit
push.s "queued, the same id twice: "
conv.s.v
push.v global.question
push.v global.message
set.v.v eq
conv.b.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
