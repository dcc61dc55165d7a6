; A game that keeps its aspect ratio in windows of other shapes: the picture
; is scaled to fit and centred, with bars of the window colour (black) above
; and below a taller window and left and right of a wider one.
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
push.s "same_shape"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 192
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
push.i 192
conv.i.v
push.i 256
conv.i.v
push.s "taller"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 96
conv.i.v
push.i 400
conv.i.v
call.i window_set_size, 2
popz.v
after1:
push.v self.frames
push.i 36
set.i.v eq
bf after2
push.i 96
conv.i.v
push.i 400
conv.i.v
push.s "wider"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
push.i 1
conv.i.v
call.i window_set_fullscreen, 1
popz.v
after2:
push.v self.frames
push.i 52
set.i.v eq
bf after3
push.i 768
conv.i.v
push.i 1024
conv.i.v
push.s "fullscreen"
conv.s.v
call.i zsl_Script_window_shot, 3
popz.v
call.i game_end, 0
popz.v
after3:
