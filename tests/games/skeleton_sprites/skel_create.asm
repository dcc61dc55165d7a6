; The skeleton as the instance is made: animations, lists, skins,
; attachments (by name and from a sprite), slot colours, bone data and
; sprite_get_info.
; show_debug_message("image_number " + string(...))
push.s "image_number "
conv.s.v
push.v self.image_number
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("animation " + string(...))
push.s "animation "
conv.s.v
call.i skeleton_animation_get, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("walk seconds " + string(...))
push.s "walk seconds "
conv.s.v
push.s "walk"
conv.s.v
call.i skeleton_animation_get_duration, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("wave frames " + string(...))
push.s "wave frames "
conv.s.v
push.s "wave"
conv.s.v
call.i skeleton_animation_get_frames, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("nothing frames " + string(...))
push.s "nothing frames "
conv.s.v
push.s "nothing"
conv.s.v
call.i skeleton_animation_get_frames, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("step frames " + string(...))
push.s "step frames "
conv.s.v
push.s "step"
conv.s.v
push.s "walk"
conv.s.v
call.i skeleton_animation_get_event_frames, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("wave in walk " + string(...))
push.s "wave in walk "
conv.s.v
push.s "wave"
conv.s.v
push.s "walk"
conv.s.v
call.i skeleton_animation_get_event_frames, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i ds_list_create, 0
pop.v.v global.l
push.v global.l
push.v self.sprite_index
call.i skeleton_animation_list, 2
popz.v
; show_debug_message("animations " + string(...))
push.s "animations "
conv.s.v
push.v global.l
call.i ds_list_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("first animation " + string(...))
push.s "first animation "
conv.s.v
push.i 0
conv.i.v
push.v global.l
call.i ds_list_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_clear, 1
popz.v
push.v global.l
push.v self.sprite_index
call.i skeleton_bone_list, 2
popz.v
; show_debug_message("bones " + string(...))
push.s "bones "
conv.s.v
push.v global.l
call.i ds_list_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("last bone " + string(...))
push.s "last bone "
conv.s.v
push.i 3
conv.i.v
push.v global.l
call.i ds_list_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_clear, 1
popz.v
push.v global.l
push.v self.sprite_index
call.i skeleton_slot_data, 2
popz.v
push.i 1
conv.i.v
push.v global.l
call.i ds_list_find_value, 2
pop.v.v global.m
; show_debug_message("slot 1 " + string(...))
push.s "slot 1 "
conv.s.v
push.s "name"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
push.s " on "
conv.s.v
add.v.v
push.s "bone"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
add.v.v
push.s " shows "
conv.s.v
add.v.v
push.s "attachment"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
add.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("skin " + string(...))
push.s "skin "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i skeleton_skin_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.s "red"
conv.s.v
call.i skeleton_skin_set, 2
popz.v
; show_debug_message("skin now " + string(...))
push.s "skin now "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i skeleton_skin_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("body shows " + string(...))
push.s "body shows "
conv.s.v
push.i 0
conv.i.v
push.s "body"
conv.s.v
call.i skeleton_attachment_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "clip"
conv.s.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_set, 2
popz.v
; show_debug_message("hitbox shows " + string(...))
push.s "hitbox shows "
conv.s.v
push.i 0
conv.i.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "spr_gem"
conv.s.v
call.i asset_get_index, 1
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_set, 2
popz.v
; show_debug_message("hitbox shows " + string(...))
push.s "hitbox shows "
conv.s.v
push.i 0
conv.i.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "nothing here"
conv.s.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_set, 2
popz.v
; show_debug_message("hitbox keeps " + string(...))
push.s "hitbox keeps "
conv.s.v
push.i 0
conv.i.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "box"
conv.s.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_set, 2
popz.v
; show_debug_message("hitbox back to " + string(...))
push.s "hitbox back to "
conv.s.v
push.i 0
conv.i.v
push.s "hitbox"
conv.s.v
call.i skeleton_attachment_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("body colour " + string(...))
push.s "body colour "
conv.s.v
push.s "body"
conv.s.v
call.i skeleton_slot_colour_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("unknown colour " + string(...))
push.s "unknown colour "
conv.s.v
push.s "nope"
conv.s.v
call.i skeleton_slot_colour_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.d 0.5
conv.d.v
push.i 255
conv.i.v
push.s "arm"
conv.s.v
call.i skeleton_slot_colour_set, 3
popz.v
; show_debug_message("arm colour " + string(...))
push.s "arm colour "
conv.s.v
push.s "arm"
conv.s.v
call.i skeleton_slot_colour_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("arm alpha " + string(...))
push.s "arm alpha "
conv.s.v
push.s "arm"
conv.s.v
call.i skeleton_slot_alpha_get, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i ds_map_create, 0
pop.v.v global.m
; show_debug_message("hip data " + string(...))
push.s "hip data "
conv.s.v
push.v global.m
push.s "hip"
conv.s.v
call.i skeleton_bone_data_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("hip setup " + string(...))
push.s "hip setup "
conv.s.v
push.s "angle"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
call.i string, 1
push.s " length "
conv.s.v
add.v.v
push.s "length"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
push.s " parent "
conv.s.v
add.v.v
push.s "parent"
conv.s.v
push.v global.m
call.i ds_map_find_value, 2
add.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("missing bone " + string(...))
push.s "missing bone "
conv.s.v
push.v global.m
push.s "tail"
conv.s.v
call.i skeleton_bone_data_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.sprite_index
call.i sprite_get_info, 1
pop.v.v global.info
; show_debug_message("info type " + string(...))
push.s "info type "
conv.s.v
push.s "type"
conv.s.v
push.v global.info
call.i variable_struct_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("info atlas pages " + string(...))
push.s "info atlas pages "
conv.s.v
push.s "num_atlas"
conv.s.v
push.v global.info
call.i variable_struct_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("info skins " + string(...))
push.s "info skins "
conv.s.v
push.s "skin_names"
conv.s.v
push.v global.info
call.i variable_struct_get, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("set missing " + string(...))
push.s "set missing "
conv.s.v
push.s "nothing"
conv.s.v
call.i skeleton_animation_set, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("animation after " + string(...))
push.s "animation after "
conv.s.v
call.i skeleton_animation_get, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("track 1 plays " + string(...))
push.s "track 1 plays "
conv.s.v
push.i 1
conv.i.v
call.i skeleton_animation_get_ext, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "walk"
conv.s.v
call.i skeleton_animation_set, 1
popz.v
