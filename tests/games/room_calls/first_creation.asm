; The room definition built-ins as a game calls them: a room added and
; changed, read back, duplicated and given an instance, then entered;
; and object_set_parent moving an object with a live instance.
; global.r = room_add()
call.i room_add, 0
pop.v.v global.r
; show_debug_message(string(global.r))
push.v global.r
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_get_name(global.r)))
push.v global.r
call.i room_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_exists(global.r)))
push.v global.r
call.i room_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_exists(40)))
push.i 40
conv.i.v
call.i room_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_get_name(40)))
push.i 40
conv.i.v
call.i room_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; room_set_width(global.r, 320)
push.i 320
conv.i.v
push.v global.r
call.i room_set_width, 2
popz.v
; room_set_height(global.r, 200)
push.i 200
conv.i.v
push.v global.r
call.i room_set_height, 2
popz.v
; room_set_caption(global.r, "Added room")
push.s "Added room"
conv.s.v
push.v global.r
call.i room_set_caption, 2
popz.v
; room_set_background_colour(global.r, 255, 1)
push.i 1
conv.i.v
push.i 255
conv.i.v
push.v global.r
call.i room_set_background_colour, 3
popz.v
; room_set_persistent(global.r, 0)
push.i 0
conv.i.v
push.v global.r
call.i room_set_persistent, 2
popz.v
; room_set_view_enabled(global.r, 1)
push.i 1
conv.i.v
push.v global.r
call.i room_set_view_enabled, 2
popz.v
; room_set_viewport(global.r, 0, 1, 10, 20, 300, 180)
push.i 180
conv.i.v
push.i 300
conv.i.v
push.i 20
conv.i.v
push.i 10
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.r
call.i room_set_viewport, 7
popz.v
; show_debug_message(string(room_get_viewport(global.r, 0)))
push.i 0
conv.i.v
push.v global.r
call.i room_get_viewport, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_get_viewport(global.r, 8)))
push.i 8
conv.i.v
push.v global.r
call.i room_get_viewport, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_get_camera(global.r, -1)))
push.i -1
conv.i.v
push.v global.r
call.i room_get_camera, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; global.d = room_duplicate(global.r)
push.v global.r
call.i room_duplicate, 1
pop.v.v global.d
; show_debug_message(string(global.d))
push.v global.d
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_get_name(global.d)))
push.v global.d
call.i room_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_duplicate(40)))
push.i 40
conv.i.v
call.i room_duplicate, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_instance_add(global.r, 16, 16, obj_probe)))
push.i 2
conv.i.v
push.i 16
conv.i.v
push.i 16
conv.i.v
push.v global.r
call.i room_instance_add, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(room_instance_add(40, 16, 16, obj_probe)))
push.i 2
conv.i.v
push.i 16
conv.i.v
push.i 16
conv.i.v
push.i 40
conv.i.v
call.i room_instance_add, 4
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(instance_number(obj_base)))
push.i 0
conv.i.v
call.i instance_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; object_set_parent(obj_leaf, -1)
push.i -1
conv.i.v
push.i 1
conv.i.v
call.i object_set_parent, 2
popz.v
; show_debug_message(string(object_get_parent(obj_leaf)))
push.i 1
conv.i.v
call.i object_get_parent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(instance_number(obj_base)))
push.i 0
conv.i.v
call.i instance_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(instance_number(obj_leaf)))
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; object_set_parent(obj_leaf, obj_base)
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i object_set_parent, 2
popz.v
; show_debug_message(string(object_is_ancestor(obj_leaf, obj_base)))
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(instance_number(obj_base)))
push.i 0
conv.i.v
call.i instance_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; room_goto(global.r)
push.v global.r
call.i room_goto, 1
popz.v
