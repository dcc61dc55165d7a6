; The sprite and font queries as a game calls them, with their answers for
; a missing asset; moving a sprite's origin moves the box of an instance
; that shows it; the box of a sprite in automatic mode does not change.
; show_debug_message(string(sprite_exists(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_exists(-1)))
push.i -1
conv.i.v
call.i sprite_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_name(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_name(-1)))
push.i -1
conv.i.v
call.i sprite_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_number(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_number(-1)))
push.i -1
conv.i.v
call.i sprite_get_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_width(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_width(-1)))
push.i -1
conv.i.v
call.i sprite_get_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_height(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_height, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_height(-1)))
push.i -1
conv.i.v
call.i sprite_get_height, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_xoffset(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_xoffset, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_xoffset(-1)))
push.i -1
conv.i.v
call.i sprite_get_xoffset, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_mode(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_bbox_mode, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_mode(-1)))
push.i -1
conv.i.v
call.i sprite_get_bbox_mode, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_left(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_bbox_left, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_left(-1)))
push.i -1
conv.i.v
call.i sprite_get_bbox_left, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_right(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_bbox_right, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_right(-1)))
push.i -1
conv.i.v
call.i sprite_get_bbox_right, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_speed(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_speed, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_speed_type(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_speed_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_speed(99)))
push.i 99
conv.i.v
call.i sprite_get_speed, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; sprite_set_speed(asset_get_index("spr_ball"), 12, 0)
push.i 0
conv.i.v
push.i 12
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_speed, 3
popz.v
; show_debug_message(string(sprite_get_speed(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_speed, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(100001.bbox_left))
push.v 100001.bbox_left
call.i string, 1
call.i show_debug_message, 1
popz.v
; sprite_set_offset(asset_get_index("spr_ball"), 8, 4)
push.i 4
conv.i.v
push.i 8
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_offset, 3
popz.v
; show_debug_message(string(sprite_get_xoffset(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_xoffset, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_yoffset(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_yoffset, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(100001.bbox_left))
push.v 100001.bbox_left
call.i string, 1
call.i show_debug_message, 1
popz.v
; sprite_set_bbox(asset_get_index("spr_ball"), 2, 2, 5, 5)
push.i 5
conv.i.v
push.i 5
conv.i.v
push.i 2
conv.i.v
push.i 2
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_bbox, 5
popz.v
; show_debug_message(string(sprite_get_bbox_right(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_bbox_right, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; sprite_set_bbox_mode(asset_get_index("spr_ball"), 2)
push.i 2
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_bbox_mode, 2
popz.v
; sprite_set_bbox(asset_get_index("spr_ball"), 2, 2, 5, 5)
push.i 5
conv.i.v
push.i 5
conv.i.v
push.i 2
conv.i.v
push.i 2
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_bbox, 5
popz.v
; show_debug_message(string(sprite_get_bbox_mode(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_bbox_mode, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_bbox_right(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_bbox_right, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_flush(-1)))
push.i -1
conv.i.v
call.i sprite_flush, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_prefetch(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_prefetch, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_flush(asset_get_index("spr_ball"))))
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_flush, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_flush_multi(5)))
push.i 5
conv.i.v
call.i sprite_flush_multi, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_tpe(asset_get_index("spr_ball"), 0)))
push.i 0
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_get_tpe, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_set_cache_size(asset_get_index("spr_ball"), 100)))
push.i 100
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_cache_size, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tileset_get_name(asset_get_index("ts_ground"))))
push.s "ts_ground"
conv.s.v
call.i asset_get_index, 1
call.i tileset_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(tileset_get_name(7)))
push.i 7
conv.i.v
call.i tileset_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_exists(0)))
push.i 0
conv.i.v
call.i font_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_get_name(0)))
push.i 0
conv.i.v
call.i font_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_get_fontname(0)))
push.i 0
conv.i.v
call.i font_get_fontname, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_get_size(0)))
push.i 0
conv.i.v
call.i font_get_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_get_first(0)))
push.i 0
conv.i.v
call.i font_get_first, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_get_last(0)))
push.i 0
conv.i.v
call.i font_get_last, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_get_bold(0)))
push.i 0
conv.i.v
call.i font_get_bold, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(font_add_get_enable_aa()))
call.i font_add_get_enable_aa, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; font_add_enable_aa(0)
push.i 0
conv.i.v
call.i font_add_enable_aa, 1
popz.v
; show_debug_message(string(font_add_get_enable_aa()))
call.i font_add_get_enable_aa, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; global.dup = sprite_duplicate(spr_ball)
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_duplicate, 1
pop.v.v global.dup
; show_debug_message(string(sprite_get_width(global.dup)))
push.v global.dup
call.i sprite_get_width, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_get_name(global.dup)))
push.v global.dup
call.i sprite_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_delete(global.dup)))
push.v global.dup
call.i sprite_delete, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_delete(global.dup)))
push.v global.dup
call.i sprite_delete, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sprite_set_nineslice(asset_get_index("spr_ball"), 3)))
push.i 3
conv.i.v
push.s "spr_ball"
conv.s.v
call.i asset_get_index, 1
call.i sprite_set_nineslice, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; sprite_save_strip of a sprite from the data file has no images to save;
; its copy saves three 16 x 16 frames as one 48 x 16 image, and one frame.
; sprite_save_strip(asset_get_index("spr_three"), "nothing.png")
push.s "nothing.png"
conv.s.v
push.s "spr_three"
conv.s.v
call.i asset_get_index, 1
call.i sprite_save_strip, 2
popz.v
push.s "spr_three"
conv.s.v
call.i asset_get_index, 1
call.i sprite_duplicate, 1
pop.v.v global.three
; sprite_save_strip(global.three, "strip.png")
push.s "strip.png"
conv.s.v
push.v global.three
call.i sprite_save_strip, 2
popz.v
; sprite_save(global.three, 1, "frame.png")
push.s "frame.png"
conv.s.v
push.i 1
conv.i.v
push.v global.three
call.i sprite_save, 3
popz.v
; sprite_save(asset_get_index("spr_three"), 1, "none.png")
push.s "none.png"
conv.s.v
push.i 1
conv.i.v
push.s "spr_three"
conv.s.v
call.i asset_get_index, 1
call.i sprite_save, 3
popz.v
; game_end()
call.i game_end, 0
popz.v
