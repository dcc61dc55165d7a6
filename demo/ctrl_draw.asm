; The title in the packed TrueType font, centred; the counters in the
; built-in font, one left- and one right-aligned; one rotated line.
; draw_set_colour(c_white); draw_set_font(fnt_title); draw_set_halign(fa_center)
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
call.i draw_set_font, 1
popz.v
push.i 1
conv.i.v
call.i draw_set_halign, 1
popz.v
; draw_text(320, 8, "korvelt demo")
push.s "korvelt demo"
conv.s.v
push.i 8
conv.i.v
push.i 320
conv.i.v
call.i draw_text, 3
popz.v
; draw_set_font(-1); draw_set_halign(fa_right)
push.i -1
conv.i.v
call.i draw_set_font, 1
popz.v
push.i 2
conv.i.v
call.i draw_set_halign, 1
popz.v
; draw_text(628, 14, "frame " + string(global.frames))
push.s "frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.i 14
conv.i.v
push.i 628
conv.i.v
call.i draw_text, 3
popz.v
; draw_set_halign(fa_left); draw_text(12, 14, "hits " + string(global.hits))
push.i 0
conv.i.v
call.i draw_set_halign, 1
popz.v
push.s "hits "
conv.s.v
push.v global.hits
call.i string, 1
add.v.v
push.i 14
conv.i.v
push.i 12
conv.i.v
call.i draw_text, 3
popz.v
; draw_set_colour(make_colour_rgb(255, 224, 64)); draw_text_transformed(40, 300, "bounce, bounce!", 1, 1, 20)
push.i.w 4251903
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 20
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.s "bounce, bounce!"
conv.s.v
push.i 300
conv.i.v
push.i 40
conv.i.v
call.i draw_text_transformed, 6
popz.v
; draw_set_colour(c_white)
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
