; Layers and their elements as a game's code makes, moves and queries them.
; show_debug_message(string(layer_get_id("INSTANCES")))
push.s "INSTANCES"
conv.s.v
call.i layer_get_id, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; a = layer_create(100)
push.i 100
conv.i.v
call.i layer_create, 1
pop.v.v global.a
; show_debug_message(string(layer_get_name(a)))
push.v global.a
call.i layer_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; m = layer_create(50, "made")
push.s "made"
conv.s.v
push.i 50
conv.i.v
call.i layer_create, 2
pop.v.v global.m
; show_debug_message(string(layer_get_depth("MADE")))
push.s "MADE"
conv.s.v
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_id_at_depth(100)))
push.i 100
conv.i.v
call.i layer_get_id_at_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_id_at_depth(12345)))
push.i 12345
conv.i.v
call.i layer_get_id_at_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_all()))
call.i layer_get_all, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_x("made", 12)
push.i 12
conv.i.v
push.s "made"
conv.s.v
call.i layer_x, 2
popz.v
; show_debug_message(string(layer_get_x("made")))
push.s "made"
conv.s.v
call.i layer_get_x, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_depth("made", 7)
push.i 7
conv.i.v
push.s "made"
conv.s.v
call.i layer_depth, 2
popz.v
; show_debug_message(string(layer_get_depth(m)))
push.v global.m
call.i layer_get_depth, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; b = layer_background_get_id("Backdrop")
push.s "Backdrop"
conv.s.v
call.i layer_background_get_id, 1
pop.v.v global.b
; show_debug_message(string(b))
push.v global.b
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_background_get_visible(b)))
push.v global.b
call.i layer_background_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; bg = layer_background_create("made", 0)
push.i 0
conv.i.v
push.s "made"
conv.s.v
call.i layer_background_create, 2
pop.v.v global.bg
; layer_background_alpha(bg, 3)
push.i 3
conv.i.v
push.v global.bg
call.i layer_background_alpha, 2
popz.v
; show_debug_message(string(layer_background_get_alpha(bg)))
push.v global.bg
call.i layer_background_get_alpha, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_background_get_visible(999999)))
push.i 999999
conv.i.v
call.i layer_background_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_background_get_xscale(999999)))
push.i 999999
conv.i.v
call.i layer_background_get_xscale, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_background_get_index(999999)))
push.i 999999
conv.i.v
call.i layer_background_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; sp = layer_sprite_create("made", 3, 4, 0)
push.i 0
conv.i.v
push.i 4
conv.i.v
push.i 3
conv.i.v
push.s "made"
conv.s.v
call.i layer_sprite_create, 4
pop.v.v global.sp
; layer_sprite_x(sp, 20)
push.i 20
conv.i.v
push.v global.sp
call.i layer_sprite_x, 2
popz.v
; show_debug_message(string(layer_sprite_get_x(sp)))
push.v global.sp
call.i layer_sprite_get_x, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sprite_get_blend(sp)))
push.v global.sp
call.i layer_sprite_get_blend, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sprite_index(sp, -1.5)))
push.d -1.5
conv.d.v
push.v global.sp
call.i layer_sprite_index, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sprite_get_index(sp)))
push.v global.sp
call.i layer_sprite_get_index, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_element_type(sp)))
push.v global.sp
call.i layer_get_element_type, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_element_move(sp, layer_get_id("Instances"))
push.s "Instances"
conv.s.v
call.i layer_get_id, 1
push.v global.sp
call.i layer_element_move, 2
popz.v
; show_debug_message(string(layer_get_element_layer(sp)))
push.v global.sp
call.i layer_get_element_layer, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sprite_exists("made", sp)))
push.v global.sp
push.s "made"
conv.s.v
call.i layer_sprite_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sprite_exists("Instances", sp)))
push.v global.sp
push.s "Instances"
conv.s.v
call.i layer_sprite_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_all_elements("made")))
push.s "made"
conv.s.v
call.i layer_get_all_elements, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_all_elements("Tiles")))
push.s "Tiles"
conv.s.v
call.i layer_get_all_elements, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_set_visible("Tiles", false)
push.i 0
conv.i.v
push.s "Tiles"
conv.s.v
call.i layer_set_visible, 2
popz.v
; show_debug_message(string(layer_get_visible("Tiles")))
push.s "Tiles"
conv.s.v
call.i layer_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_has_instance("Instances", 0)))
push.i 0
conv.i.v
push.s "Instances"
conv.s.v
call.i layer_has_instance, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_has_instance("made", 0)))
push.i 0
conv.i.v
push.s "made"
conv.s.v
call.i layer_has_instance, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_force_draw_depth(true, 20000)
push.i 20000
conv.i.v
push.i 1
conv.i.v
call.i layer_force_draw_depth, 2
popz.v
; show_debug_message(string(layer_get_forced_depth()))
call.i layer_get_forced_depth, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_force_draw_depth(false, 0)
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i layer_force_draw_depth, 2
popz.v
; layer_background_destroy(bg)
push.v global.bg
call.i layer_background_destroy, 1
popz.v
; show_debug_message(string(layer_background_exists("made", bg)))
push.v global.bg
push.s "made"
conv.s.v
call.i layer_background_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_destroy("made")
push.s "made"
conv.s.v
call.i layer_destroy, 1
popz.v
; show_debug_message(string(layer_exists("made")))
push.s "made"
conv.s.v
call.i layer_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sprite_destroy(sp)
push.v global.sp
call.i layer_sprite_destroy, 1
popz.v
; show_debug_message(string(layer_sprite_get_x(sp)))
push.v global.sp
call.i layer_sprite_get_x, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_get_target_room()))
call.i layer_get_target_room, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
