; The drawing group's built-ins as a game calls them: colour values, the
; draw state, surfaces as records and targets; drawing a path that does not
; exist ends the game with its error.
; show_debug_message(string(make_colour_rgb(255, 0, 0)))
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 255
conv.i.v
call.i make_colour_rgb, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(make_colour_rgb(0, 0, 255)))
push.i 255
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i make_colour_rgb, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(make_colour_rgb(300, 0, 0)))
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 300
conv.i.v
call.i make_colour_rgb, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(make_colour_hsv(85, 255, 255)))
push.i 255
conv.i.v
push.i 255
conv.i.v
push.i 85
conv.i.v
call.i make_colour_hsv, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(make_colour_hsv(0, 0, 255)))
push.i 255
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i make_colour_hsv, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(colour_get_hue(16711680)))
push.i 16711680
conv.i.v
call.i colour_get_hue, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(colour_get_hue(16639)))
push.i 16639
conv.i.v
call.i colour_get_hue, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(merge_colour(0, 16777215, 0.5)))
push.d 0.5
conv.d.v
push.i 16777215
conv.i.v
push.i 0
conv.i.v
call.i merge_colour, 3
call.i string, 1
call.i show_debug_message, 1
popz.v
; draw_set_alpha(0.5)
push.d 0.5
conv.d.v
call.i draw_set_alpha, 1
popz.v
; draw_set_colour(make_colour_rgb(64, 128, 255)) as 16744512
push.i 16744512
conv.i.v
call.i draw_set_colour, 1
popz.v
; show_debug_message(string(draw_get_colour()))
call.i draw_get_colour, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(draw_get_alpha()))
call.i draw_get_alpha, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; draw_set_circle_precision(30)
push.i 30
conv.i.v
call.i draw_set_circle_precision, 1
popz.v
; show_debug_message(string(draw_get_circle_precision()))
call.i draw_get_circle_precision, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; global.s = surface_create(16, 8)
push.i 8
conv.i.v
push.i 16
conv.i.v
call.i surface_create, 2
pop.v.v global.s
; show_debug_message(string(surface_get_width(global.s)))
push.v global.s
call.i surface_get_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(surface_exists(global.s)))
push.v global.s
call.i surface_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(surface_get_target()))
call.i surface_get_target, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; surface_free(global.s)
push.v global.s
call.i surface_free, 1
popz.v
; show_debug_message(string(surface_exists(global.s)))
push.v global.s
call.i surface_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; draw_path(3, 0, 0, true): there is no path 3
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 3
conv.i.v
call.i draw_path, 4
popz.v
