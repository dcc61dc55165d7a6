; The report from the pre-draw event.
push.v self.frames
push.i 2
set.i.v eq
bf skip
push.s "pre-draw"
conv.s.v
call.i zsl_Script_report, 1
popz.v
skip:
