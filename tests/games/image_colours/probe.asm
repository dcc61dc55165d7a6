; probe(name, sprite, frame, exact): draws the frame into a clear 48 x 16
; surface, prints the colour under the middle of its left, centre and right
; thirds (each channel rounded to 0 or 255 unless exact), then saves the
; frame as name.png.
; local.s = surface_create(48, 16)
push.i 16
conv.i.v
push.i 48
conv.i.v
call.i surface_create, 2
pop.v.v local.s
; surface_set_target(local.s); draw_clear_alpha(0, 0)
push.v local.s
call.i surface_set_target, 1
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_clear_alpha, 2
popz.v
; draw_sprite(argument1, argument2, 0, 0); surface_reset_target()
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v builtin.argument2
push.v builtin.argument1
call.i draw_sprite, 4
popz.v
call.i surface_reset_target, 0
popz.v
; local.line = argument0; local.x = 8
push.v builtin.argument0
pop.v.v local.line
push.i 8
pop.v.i local.x
next_pixel:
; local.line += " " + zsl_Script_channels(surface_getpixel(local.s, local.x, 8), argument3)
push.v local.line
push.s " "
conv.s.v
add.v.v
push.v builtin.argument3
push.i 8
conv.i.v
push.v local.x
push.v local.s
call.i surface_getpixel, 3
call.i zsl_Script_channels, 2
add.v.v
pop.v.v local.line
push.v local.x
push.i 16
add.i.v
pop.v.v local.x
push.v local.x
push.i 48
set.i.v lt
bt next_pixel
push.v local.line
call.i show_debug_message, 1
popz.v
push.v local.s
call.i surface_free, 1
popz.v
; sprite_save(argument1, argument2, argument0 + ".png")
push.v builtin.argument0
push.s ".png"
conv.s.v
add.v.v
push.v builtin.argument2
push.v builtin.argument1
call.i sprite_save, 3
popz.v
push.i 0
conv.i.v
ret.v
