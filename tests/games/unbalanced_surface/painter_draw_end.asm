; surface_set_target(global.s) without its reset: the frame's draw ends with
; the unbalanced-surface error, which names this event.
push.v global.s
call.i surface_set_target, 1
popz.v
