; Every way an image enters the game: the data file, sprite_add of a PNG, a
; JPEG and a GIF, sprite_replace, a web image (async), duplicates of a
; data-file and of an added sprite, a surface grab as a new sprite and as an
; added frame. Each is drawn and read back, then saved (see probe.asm).
; the test server's base URL
push.s "http_base.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.v global.f
call.i file_text_read_string, 1
pop.v.v global.base
push.v global.f
call.i file_text_close, 1
popz.v
push.i 0
pop.v.i global.webdone
push.i 0
pop.v.i global.frames
; a web image: filled when it arrives
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.v global.base
push.s "files/rgb.png"
conv.s.v
add.v.v
call.i sprite_add, 6
pop.v.v global.web
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "rgb.png"
conv.s.v
call.i sprite_add, 6
pop.v.v global.png
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "rgb.jpg"
conv.s.v
call.i sprite_add, 6
pop.v.v global.jpg
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "rgb.gif"
conv.s.v
call.i sprite_add, 6
pop.v.v global.gif
; the grey data-file sprite becomes the GIF
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "rgb.gif"
conv.s.v
push.s "spr_grey"
conv.s.v
call.i asset_get_index, 1
call.i sprite_replace, 7
popz.v
; a duplicate of the data-file sprite
push.s "spr_rgb"
conv.s.v
call.i asset_get_index, 1
call.i sprite_duplicate, 1
pop.v.v global.dupfile
push.v global.png
call.i sprite_duplicate, 1
pop.v.v global.dupadded
; the data-file sprite drawn into a surface and grabbed
push.i 16
conv.i.v
push.i 48
conv.i.v
call.i surface_create, 2
pop.v.v global.surf
push.v global.surf
call.i surface_set_target, 1
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_clear_alpha, 2
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "spr_rgb"
conv.s.v
call.i asset_get_index, 1
call.i draw_sprite, 4
popz.v
call.i surface_reset_target, 0
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 16
conv.i.v
push.i 48
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.surf
call.i sprite_create_from_surface, 9
pop.v.v global.grabbed
; and added as frame 1 of the duplicate
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 16
conv.i.v
push.i 48
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.surf
push.v global.dupfile
call.i sprite_add_from_surface, 8
popz.v
push.v global.surf
call.i surface_free, 1
popz.v
; probe("data_file", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.s "spr_rgb"
conv.s.v
call.i asset_get_index, 1
push.s "data_file"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("sprite_add_png", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.png
push.s "sprite_add_png"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("sprite_add_jpeg", ..., 0, 0)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.jpg
push.s "sprite_add_jpeg"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("sprite_add_gif", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.gif
push.s "sprite_add_gif"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("sprite_replace", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.s "spr_grey"
conv.s.v
call.i asset_get_index, 1
push.s "sprite_replace"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("duplicate_data_file", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.dupfile
push.s "duplicate_data_file"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("add_from_surface", ..., 1, 1)
push.i 1
conv.i.v
push.i 1
conv.i.v
push.v global.dupfile
push.s "add_from_surface"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("duplicate_added", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.dupadded
push.s "duplicate_added"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; probe("create_from_surface", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.grabbed
push.s "create_from_surface"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
; both frames of the duplicate side by side
push.s "strip.png"
conv.s.v
push.v global.dupfile
call.i sprite_save_strip, 2
popz.v
