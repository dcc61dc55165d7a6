; The heads-up display and, while paused, the menu over a dimmed game, in
; the window's own pixels (the GUI layer), whatever the camera shows.
;   draw_set_font(-1); draw_set_halign(fa_left); draw_set_colour(c_white)
push.i -1
conv.i.v
call.i draw_set_font, 1
popz.v
push.i 0
conv.i.v
call.i draw_set_halign, 1
popz.v
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
;   draw_text(8, 6, "COINS " + string(global.coins)); draw_text(8, 22, "TIME " + string(floor(global.frame / 60)))
push.s "COINS "
conv.s.v
push.v global.coins
call.i string, 1
add.v.v
push.i 6
conv.i.v
push.i 8
conv.i.v
call.i draw_text, 3
popz.v
push.s "TIME "
conv.s.v
push.v global.frame
push.i 60
div.i.v
call.i floor, 1
call.i string, 1
add.v.v
push.i 22
conv.i.v
push.i 8
conv.i.v
call.i draw_text, 3
popz.v
;   if (!global.paused) exit
push.v global.paused
conv.v.b
bt menu
exit.i
menu:
;   draw_set_alpha(0.5); draw_set_colour(c_black); draw_rectangle(0, 0, 480, 270, false); draw_set_alpha(1)
push.d 0.5
conv.d.v
call.i draw_set_alpha, 1
popz.v
push.i 0
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 270
conv.i.v
push.i 480
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_rectangle, 5
popz.v
push.i 1
conv.i.v
call.i draw_set_alpha, 1
popz.v
;   draw_set_colour(make_colour_rgb(40, 40, 90)); draw_rectangle(170, 70, 310, 200, false)
push.i.w 5908520
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 200
conv.i.v
push.i 310
conv.i.v
push.i 70
conv.i.v
push.i 170
conv.i.v
call.i draw_rectangle, 5
popz.v
;   draw_set_colour(c_white); draw_rectangle(170, 70, 310, 200, true)
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 1
conv.i.v
push.i 200
conv.i.v
push.i 310
conv.i.v
push.i 70
conv.i.v
push.i 170
conv.i.v
call.i draw_rectangle, 5
popz.v
;   draw_set_halign(fa_center); draw_text(240, 80, "PAUSED")
push.i 1
conv.i.v
call.i draw_set_halign, 1
popz.v
push.s "PAUSED"
conv.s.v
push.i 80
conv.i.v
push.i 240
conv.i.v
call.i draw_text, 3
popz.v
;   menu_item(0, "RESUME"); menu_item(1, "SAVE"); menu_item(2, "LOAD"); menu_item(3, "QUIT")
push.s "RESUME"
conv.s.v
push.i 0
conv.i.v
call.i menu_item, 2
popz.v
push.s "SAVE"
conv.s.v
push.i 1
conv.i.v
call.i menu_item, 2
popz.v
push.s "LOAD"
conv.s.v
push.i 2
conv.i.v
call.i menu_item, 2
popz.v
push.s "QUIT"
conv.s.v
push.i 3
conv.i.v
call.i menu_item, 2
popz.v
;   draw_set_halign(fa_left); draw_set_colour(c_white)
push.i 0
conv.i.v
call.i draw_set_halign, 1
popz.v
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
