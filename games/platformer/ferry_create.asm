; The ferry crosses the pit and back, two pixels a frame, on a path relative
; to where it stands.
;   path_start(pth_ferry, 2, path_action_reverse, false)
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 2
conv.i.v
push.i 0          ; pth_ferry
conv.i.v
call.i path_start, 4
popz.v
