; The stubs: a Windows 8 name prints its line and gives 0, show_image and
; show_info only clear the input; then the caption set at start.
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i win8_share_url, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 100
conv.i.v
push.i 0
conv.i.v
push.s "missing.png"
conv.s.v
call.i show_image, 3
popz.v
call.i show_info, 0
popz.v
call.i window_get_caption, 0
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i self.frames
