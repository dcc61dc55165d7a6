; A schedule by frame: each window size is shown for a while and saved,
; then fullscreen, then a larger application surface.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 3
set.i.v eq
bf after0
push.i 48
conv.i.v
push.i 128
conv.i.v
push.s "w128x48"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 96
conv.i.v
push.i 256
conv.i.v
call.i window_set_size, 2
popz.v
after0:
push.v self.frames
push.i 20
set.i.v eq
bf after1
push.i 96
conv.i.v
push.i 256
conv.i.v
push.s "w256x96"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 144
conv.i.v
push.i 384
conv.i.v
call.i window_set_size, 2
popz.v
after1:
push.v self.frames
push.i 36
set.i.v eq
bf after2
push.i 144
conv.i.v
push.i 384
conv.i.v
push.s "w384x144"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 24
conv.i.v
push.i 64
conv.i.v
call.i window_set_size, 2
popz.v
after2:
push.v self.frames
push.i 52
set.i.v eq
bf after3
push.i 24
conv.i.v
push.i 64
conv.i.v
push.s "w64x24"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 1
conv.i.v
call.i window_set_fullscreen, 1
popz.v
after3:
push.v self.frames
push.i 68
set.i.v eq
bf after4
push.i 768
conv.i.v
push.i 1024
conv.i.v
push.s "fullscreen"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 0
conv.i.v
call.i window_set_fullscreen, 1
popz.v
after4:
push.v self.frames
push.i 84
set.i.v eq
bf after5
push.i 96
conv.i.v
push.i 256
conv.i.v
call.i window_set_size, 2
popz.v
push.i 96
conv.i.v
push.i 256
conv.i.v
push.v builtin.application_surface
call.i surface_resize, 3
popz.v
after5:
push.v self.frames
push.i 100
set.i.v eq
bf after6
push.i 96
conv.i.v
push.i 256
conv.i.v
push.s "surface256x96"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
call.i game_end, 0
popz.v
after6:
