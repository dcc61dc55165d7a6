; Draws text in every frame with the built-in default font: aligned, wrapped,
; coloured and turned; on the first frame prints what the text built-ins
; measure and store; ends after the second frame.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.i 1
conv.i.v
call.i draw_set_halign, 1
popz.v
push.s "Text"
conv.s.v
push.i 4
conv.i.v
push.i 32
conv.i.v
call.i draw_text, 3
popz.v
push.i 0
conv.i.v
call.i draw_set_halign, 1
popz.v
push.i 40
conv.i.v
push.i -1
conv.i.v
push.s "one two three"
conv.s.v
push.i 20
conv.i.v
push.i 2
conv.i.v
call.i draw_text_ext, 5
popz.v
push.i 1
conv.i.v
push.i 16777215
conv.i.v
push.i 16711680
conv.i.v
push.i 65280
conv.i.v
push.i 255
conv.i.v
push.s "RGB"
conv.s.v
push.i 60
conv.i.v
push.i 2
conv.i.v
call.i draw_text_colour, 8
popz.v
push.i 90
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.s "up"
conv.s.v
push.i 60
conv.i.v
push.i 60
conv.i.v
call.i draw_text_transformed, 6
popz.v
push.d 2.5
conv.d.v
push.i 60
conv.i.v
push.i 40
conv.i.v
call.i draw_text, 3
popz.v
push.v global.frames
push.i 1
set.i.v eq
bf measured
push.s "width "
conv.s.v
push.s "Hello"
conv.s.v
call.i string_width, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "empty width "
conv.s.v
push.s ""
conv.s.v
call.i string_width, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "height "
conv.s.v
push.s "a\nb"
conv.s.v
call.i string_height, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "height ext "
conv.s.v
push.i -1
conv.i.v
push.i 20
conv.i.v
push.s "a\nb"
conv.s.v
call.i string_height_ext, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "wrapped width "
conv.s.v
push.i 40
conv.i.v
push.i -1
conv.i.v
push.s "one two three"
conv.s.v
call.i string_width_ext, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "number width "
conv.s.v
push.d 2.5
conv.d.v
call.i string_width, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 5
conv.i.v
call.i draw_set_halign, 1
popz.v
push.s "halign "
conv.s.v
call.i draw_get_halign, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
call.i draw_set_valign, 1
popz.v
push.s "valign "
conv.s.v
call.i draw_get_valign, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i draw_set_valign, 1
popz.v
push.i 7
conv.i.v
call.i draw_set_font, 1
popz.v
push.s "font "
conv.s.v
call.i draw_get_font, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
measured:
push.v global.frames
push.i 2
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
