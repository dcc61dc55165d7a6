; The menu (a nine-slice panel that eases in from the left, with a
; highlight bar that eases from item to item) beside the high-score table,
; and the help page with its wrapped text.
;   if (global.state == "menu") {
push.v global.state
push.s "menu"
conv.s.v
set.v.v eq
bf else1
;       var k = min(global.panel_time / 30, 1)
push.i 1
conv.i.v
push.v global.panel_time
push.i 30
div.i.v
call.i min, 2
pop.v.v local.k
;       var px = lerp(-220, 100, animcurve_channel_evaluate(global.ch_slide, k))
push.v local.k
push.v global.ch_slide
call.i animcurve_channel_evaluate, 2
push.i 100
conv.i.v
push.i -220
conv.i.v
call.i lerp, 3
pop.v.v local.px
;       draw_panel(px, 56, 200, 188, "Slide")
push.s "Slide"
conv.s.v
push.i 188
conv.i.v
push.i 200
conv.i.v
push.i 56
conv.i.v
push.v local.px
call.i draw_panel, 5
popz.v
;       var e = animcurve_channel_evaluate(global.ch_select, min(global.menu_time / 12, 1))
push.i 1
conv.i.v
push.v global.menu_time
push.i 12
div.i.v
call.i min, 2
push.v global.ch_select
call.i animcurve_channel_evaluate, 2
pop.v.v local.e
;       var hy = lerp(108 + global.menu_from * 30, 108 + global.menu * 30, e)
push.v local.e
push.i 108
push.v global.menu
push.i 30
mul.i.v
add.v.i
push.i 108
push.v global.menu_from
push.i 30
mul.i.v
add.v.i
call.i lerp, 3
pop.v.v local.hy
;       draw_sprite_stretched(spr_button, 0, px + 20, hy, 160, 26)
push.i 26
conv.i.v
push.i 160
conv.i.v
push.v local.hy
push.v local.px
push.i 20
add.i.v
push.i 0
conv.i.v
push.i 1         ; spr_button
conv.i.v
call.i draw_sprite_stretched, 6
popz.v
;       draw_set_font(fnt_body)
push.i 0         ; fnt_body
conv.i.v
call.i draw_set_font, 1
popz.v
;       draw_set_halign(fa_center)
push.i 1         ; fa_center
conv.i.v
call.i draw_set_halign, 1
popz.v
;       for (var i = 0; i < 4; i += 1) {
push.i 0
pop.v.i local.i
loop2:
push.v local.i
push.i 4
set.i.v lt
bf done4
;           draw_set_colour(i == global.menu ? make_colour_rgb(40, 24, 8) : c_white)
push.v local.i
push.v global.menu
set.v.v eq
bf else5
push.i 8
conv.i.v
push.i 24
conv.i.v
push.i 40
conv.i.v
call.i make_colour_rgb, 3
b then6
else5:
push.i.w 16777215 ; c_white
conv.i.v
then6:
call.i draw_set_colour, 1
popz.v
;           draw_text(px + 100, 113 + i * 30, global.items[i])
push.v local.i
conv.v.i
push.v global.items[]
push.i 113
push.v local.i
push.i 30
mul.i.v
add.v.i
push.v local.px
push.i 100
add.i.v
call.i draw_text, 3
popz.v
next3:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop2
done4:
;       if (global.panel_time mod 6 == 0 && global.panel_time <= 30)
push.v global.panel_time
push.i 6
mod.i.v
push.i 0
set.i.v eq
bf else7
push.v global.panel_time
push.i 30
set.i.v le
bf else7
;           report("menu panel at x " + string(round(px)))
push.s "menu panel at x "
conv.s.v
push.v local.px
call.i round, 1
call.i string, 1
add.v.v
call.i report, 1
popz.v
else7:
;       if (global.menu_time mod 3 == 0 && global.menu_time <= 12 && global.menu != global.menu_from)
push.v global.menu_time
push.i 3
mod.i.v
push.i 0
set.i.v eq
bf else8
push.v global.menu_time
push.i 12
set.i.v le
bf else8
push.v global.menu
push.v global.menu_from
set.v.v ne
bf else8
;           report("highlight at y " + string(round(hy)))
push.s "highlight at y "
conv.s.v
push.v local.hy
call.i round, 1
call.i string, 1
add.v.v
call.i report, 1
popz.v
else8:
;       draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;       draw_set_colour(make_colour_rgb(255, 214, 102))
push.i 102
conv.i.v
push.i 214
conv.i.v
push.i 255
conv.i.v
call.i make_colour_rgb, 3
call.i draw_set_colour, 1
popz.v
;       draw_text(312, 64, "Best")
push.s "Best"
conv.s.v
push.i 64
conv.i.v
push.i 312
conv.i.v
call.i draw_text, 3
popz.v
;       draw_set_colour(c_white)
push.i.w 16777215 ; c_white
conv.i.v
call.i draw_set_colour, 1
popz.v
;       for (var j = 0; j < ds_list_size(global.scores); j += 1) {
push.i 0
pop.v.i local.j
loop9:
push.v local.j
push.v global.scores
call.i ds_list_size, 1
set.v.v lt
bf done11
;           var entry = ds_list_find_value(global.scores, j)
push.v local.j
push.v global.scores
call.i ds_list_find_value, 2
pop.v.v local.entry
;           draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
;           draw_text(312, 86 + j * 20, ds_map_find_value(entry, "name"))
push.s "name"
conv.s.v
push.v local.entry
call.i ds_map_find_value, 2
push.i 86
push.v local.j
push.i 20
mul.i.v
add.v.i
push.i 312
conv.i.v
call.i draw_text, 3
popz.v
;           draw_set_halign(fa_right)
push.i 2         ; fa_right
conv.i.v
call.i draw_set_halign, 1
popz.v
;           draw_text(390, 86 + j * 20, string(ds_map_find_value(entry, "moves")))
push.s "moves"
conv.s.v
push.v local.entry
call.i ds_map_find_value, 2
call.i string, 1
push.i 86
push.v local.j
push.i 20
mul.i.v
add.v.i
push.i 390
conv.i.v
call.i draw_text, 3
popz.v
next10:
push.v local.j
push.i 1
add.i.v
pop.v.v local.j
b loop9
done11:
;       draw_set_halign(fa_left)
push.i 0         ; fa_left
conv.i.v
call.i draw_set_halign, 1
popz.v
else1:
;   if (global.state == "help") {
push.v global.state
push.s "help"
conv.s.v
set.v.v eq
bf else12
;       draw_panel(40, 30, 320, 240, "How to play")
push.s "How to play"
conv.s.v
push.i 240
conv.i.v
push.i 320
conv.i.v
push.i 30
conv.i.v
push.i 40
conv.i.v
call.i draw_panel, 5
popz.v
;       draw_set_font(fnt_body)
push.i 0         ; fnt_body
conv.i.v
call.i draw_set_font, 1
popz.v
;       var text = "Slide the numbered tiles into order, 1 to 8, with the gap in the bottom right corner. The arrow keys move the tile beside the gap into it; U takes the last slide back.\n\nEscape saves the puzzle and goes back to the menu, where Continue picks it up again."
push.s "Slide the numbered tiles into order, 1 to 8, with the gap in the bottom right corner. The arrow keys move the tile beside the gap into it; U takes the last slide back.\n\nEscape saves the puzzle and goes back to the menu, where Continue picks it up again."
conv.s.v
pop.v.v local.text
;       draw_text_ext(60, 80, text, 18, 280)
push.i 280
conv.i.v
push.i 18
conv.i.v
push.v local.text
push.i 80
conv.i.v
push.i 60
conv.i.v
call.i draw_text_ext, 5
popz.v
;       if (global.help_shown != global.frame - 1) {
push.v global.help_shown
push.v global.frame
push.i 1
sub.i.v
set.v.v ne
bf else13
;           var lines = wrap_text(text, 280)
push.i 280
conv.i.v
push.v local.text
call.i wrap_text, 2
pop.v.v local.lines
;           for (var j = 0; j < array_length(lines); j += 1) {
push.i 0
pop.v.i local.j
loop14:
push.v local.j
push.v local.lines
call.i array_length, 1
set.v.v lt
bf done16
;               report("help line " + string(j + 1) + " \"" + lines[j] + "\" " + string(string_width(lines[j])) + " wide")
push.s "help line "
conv.s.v
push.v local.j
push.i 1
add.i.v
call.i string, 1
add.v.v
push.s " \""
conv.s.v
add.v.v
push.v local.j
conv.v.i
push.v local.lines[]
add.v.v
push.s "\" "
conv.s.v
add.v.v
push.v local.j
conv.v.i
push.v local.lines[]
call.i string_width, 1
call.i string, 1
add.v.v
push.s " wide"
conv.s.v
add.v.v
call.i report, 1
popz.v
next15:
push.v local.j
push.i 1
add.i.v
pop.v.v local.j
b loop14
done16:
;           report("help text " + string(array_length(lines)) + " lines by the game's wrap, drawn " + string(string_width_ext(text, 18, 280)) + " wide and " + string(string_height_ext(text, 18, 280)) + " high")
push.s "help text "
conv.s.v
push.v local.lines
call.i array_length, 1
call.i string, 1
add.v.v
push.s " lines by the game's wrap, drawn "
conv.s.v
add.v.v
push.i 280
conv.i.v
push.i 18
conv.i.v
push.v local.text
call.i string_width_ext, 3
call.i string, 1
add.v.v
push.s " wide and "
conv.s.v
add.v.v
push.i 280
conv.i.v
push.i 18
conv.i.v
push.v local.text
call.i string_height_ext, 3
call.i string, 1
add.v.v
push.s " high"
conv.s.v
add.v.v
call.i report, 1
popz.v
else13:
;       global.help_shown = global.frame
push.v global.frame
pop.v.v global.help_shown
else12:
