; The game's state, its two sprite fonts, the menu's easing curves, the
; high-score table an earlier run left, and the intro: a sequence on the
; "Intro" layer, which the menu follows when it ends.
;   global.frame = 0
push.i 0
pop.v.i global.frame
;   global.state = "intro"
push.s "intro"
conv.s.v
pop.v.v global.state
;   global.menu = 0
push.i 0
pop.v.i global.menu
;   global.menu_from = 0
push.i 0
pop.v.i global.menu_from
;   global.menu_time = 0
push.i 0
pop.v.i global.menu_time
;   global.panel_time = 0
push.i 0
pop.v.i global.panel_time
;   global.items = ["New puzzle", "Continue", "Help", "Quit"]
push.s "Quit"
conv.s.v
push.s "Help"
conv.s.v
push.s "Continue"
conv.s.v
push.s "New puzzle"
conv.s.v
call.i @@NewZSLArray@@, 4
pop.v.v global.items
;   global.player = "Player"
push.s "Player"
conv.s.v
pop.v.v global.player
;   global.dialog = -1
push.i -1
pop.v.i global.dialog
;   global.asking = ""
push.s ""
conv.s.v
pop.v.v global.asking
;   global.solved_at = -1
push.i -1
pop.v.i global.solved_at
;   global.help_shown = -10
push.i -10
pop.v.i global.help_shown
;   global.board = solved_board()
call.i solved_board, 0
pop.v.v global.board
;   global.start = board_copy(global.board)
push.v global.board
call.i board_copy, 1
pop.v.v global.start
;   global.tiles = []
call.i @@NewZSLArray@@, 0
pop.v.v global.tiles
;   global.moves = 0
push.i 0
pop.v.i global.moves
;   global.play_time = 0
push.i 0
pop.v.i global.play_time
;   global.history = ds_list_create()
call.i ds_list_create, 0
pop.v.v global.history
;   game_set_speed(global.speed, gamespeed_fps)
push.i 0         ; gamespeed_fps
conv.i.v
push.v global.speed
call.i game_set_speed, 2
popz.v
; The tiles' digits: one frame per character from "0"; the clock's: the
; characters a string names, every glyph as wide as the frame.
;   global.font_tiles = font_add_sprite(spr_digits, ord("0"), true, 2)
push.i 2
conv.i.v
push.i 1
conv.i.b
conv.b.v
push.s "0"
conv.s.v
call.i ord, 1
push.i 5         ; spr_digits
conv.i.v
call.i font_add_sprite, 4
pop.v.v global.font_tiles
;   global.font_clock = font_add_sprite_ext(spr_clock, "0123456789:", false, 1)
push.i 1
conv.i.v
push.i 0
conv.i.b
conv.b.v
push.s "0123456789:"
conv.s.v
push.i 6         ; spr_clock
conv.i.v
call.i font_add_sprite_ext, 4
pop.v.v global.font_clock
;   draw_set_font(global.font_tiles)
push.v global.font_tiles
call.i draw_set_font, 1
popz.v
;   var w1 = string_width("1")
push.s "1"
conv.s.v
call.i string_width, 1
pop.v.v local.w1
;   var w8 = string_width("8")
push.s "8"
conv.s.v
call.i string_width, 1
pop.v.v local.w8
;   var w18 = string_width("18")
push.s "18"
conv.s.v
call.i string_width, 1
pop.v.v local.w18
;   draw_set_font(global.font_clock)
push.v global.font_clock
call.i draw_set_font, 1
popz.v
;   var wc = string_width("1:05")
push.s "1:05"
conv.s.v
call.i string_width, 1
pop.v.v local.wc
;   draw_set_font(fnt_body)
push.i 0         ; fnt_body
conv.i.v
call.i draw_set_font, 1
popz.v
;   var wb = string_width("Continue")
push.s "Continue"
conv.s.v
call.i string_width, 1
pop.v.v local.wb
;   var hb = string_height("Continue")
push.s "Continue"
conv.s.v
call.i string_height, 1
pop.v.v local.hb
;   var we = string_width("Zoë")
push.s "Zoë"
conv.s.v
call.i string_width, 1
pop.v.v local.we
;   draw_set_font(fnt_title)
push.i 1         ; fnt_title
conv.i.v
call.i draw_set_font, 1
popz.v
;   var wt = string_width("Slide")
push.s "Slide"
conv.s.v
call.i string_width, 1
pop.v.v local.wt
;   report("fonts: tile digits 1 " + string(w1) + " wide, 8 " + string(w8) + ", 18 " + string(w18) + "; clock 1:05 " + string(wc) + "; body Continue " + string(wb) + " wide, " + string(hb) + " high, Zoë " + string(we) + "; title Slide " + string(wt))
push.s "fonts: tile digits 1 "
conv.s.v
push.v local.w1
call.i string, 1
add.v.v
push.s " wide, 8 "
conv.s.v
add.v.v
push.v local.w8
call.i string, 1
add.v.v
push.s ", 18 "
conv.s.v
add.v.v
push.v local.w18
call.i string, 1
add.v.v
push.s "; clock 1:05 "
conv.s.v
add.v.v
push.v local.wc
call.i string, 1
add.v.v
push.s "; body Continue "
conv.s.v
add.v.v
push.v local.wb
call.i string, 1
add.v.v
push.s " wide, "
conv.s.v
add.v.v
push.v local.hb
call.i string, 1
add.v.v
push.s " high, Zoë "
conv.s.v
add.v.v
push.v local.we
call.i string, 1
add.v.v
push.s "; title Slide "
conv.s.v
add.v.v
push.v local.wt
call.i string, 1
add.v.v
call.i report, 1
popz.v
;   var curve = animcurve_get(ac_menu)
push.i 0         ; ac_menu
conv.i.v
call.i animcurve_get, 1
pop.v.v local.curve
;   global.ch_slide = animcurve_get_channel(curve, "slide")
push.s "slide"
conv.s.v
push.v local.curve
call.i animcurve_get_channel, 2
pop.v.v global.ch_slide
;   global.ch_select = animcurve_get_channel(curve, "select")
push.s "select"
conv.s.v
push.v local.curve
call.i animcurve_get_channel, 2
pop.v.v global.ch_select
;   global.ch_tile = animcurve_get_channel(curve, "tile")
push.s "tile"
conv.s.v
push.v local.curve
call.i animcurve_get_channel, 2
pop.v.v global.ch_tile
;   load_scores()
call.i load_scores, 0
popz.v
;   global.intro = layer_sequence_create("Intro", 0, 0, seq_intro)
push.i 0         ; seq_intro
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "Intro"
conv.s.v
call.i layer_sequence_create, 4
pop.v.v global.intro
;   report("intro starts, " + string(layer_sequence_get_length(global.intro)) + " frames")
push.s "intro starts, "
conv.s.v
push.v global.intro
call.i layer_sequence_get_length, 1
call.i string, 1
add.v.v
push.s " frames"
conv.s.v
add.v.v
call.i report, 1
popz.v
