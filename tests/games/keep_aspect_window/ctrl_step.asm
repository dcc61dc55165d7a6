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
push.s "same_shape window "
conv.s.v
call.i window_get_width, 0
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
call.i window_get_height, 0
call.i string, 1
add.v.v
push.s " surface "
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_height, 1
call.i string, 1
add.v.v
push.s " picture at "
conv.s.v
add.v.v
call.i application_get_position, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; the whole window, bars and all
push.i 48
conv.i.v
push.i 128
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "same_shape.png"
conv.s.v
call.i screen_save_part, 5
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
push.s "taller window "
conv.s.v
call.i window_get_width, 0
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
call.i window_get_height, 0
call.i string, 1
add.v.v
push.s " surface "
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_height, 1
call.i string, 1
add.v.v
push.s " picture at "
conv.s.v
add.v.v
call.i application_get_position, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; the whole window, bars and all
push.i 192
conv.i.v
push.i 256
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "taller.png"
conv.s.v
call.i screen_save_part, 5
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
push.s "wider window "
conv.s.v
call.i window_get_width, 0
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
call.i window_get_height, 0
call.i string, 1
add.v.v
push.s " surface "
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_height, 1
call.i string, 1
add.v.v
push.s " picture at "
conv.s.v
add.v.v
call.i application_get_position, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; the whole window, bars and all
push.i 96
conv.i.v
push.i 400
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "wider.png"
conv.s.v
call.i screen_save_part, 5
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
push.s "fullscreen window "
conv.s.v
call.i window_get_width, 0
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
call.i window_get_height, 0
call.i string, 1
add.v.v
push.s " surface "
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.application_surface
call.i surface_get_height, 1
call.i string, 1
add.v.v
push.s " picture at "
conv.s.v
add.v.v
call.i application_get_position, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; the whole window, bars and all
push.i 768
conv.i.v
push.i 1024
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "fullscreen.png"
conv.s.v
call.i screen_save_part, 5
popz.v
call.i game_end, 0
popz.v
after3:
