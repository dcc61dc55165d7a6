; The lift rises beside the brick wall to the ledge and comes down again,
; a pixel a frame.
;   path_start(pth_lift, 1, path_action_reverse, false)
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 1
conv.i.v
push.i 1          ; pth_lift
conv.i.v
call.i path_start, 4
popz.v
