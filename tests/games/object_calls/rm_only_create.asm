; The object built-ins as a game calls them: queries with the answers for a
; missing object, setters, the ancestor test (an object is not its own
; ancestor; -1 ends every chain); deleting a missing object ends the game.
; show_debug_message(string(object_exists(2)))
push.i 2
conv.i.v
call.i object_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_exists(40)))
push.i 40
conv.i.v
call.i object_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_name(2)))
push.i 2
conv.i.v
call.i object_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_name(40)))
push.i 40
conv.i.v
call.i object_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_sprite(2)))
push.i 2
conv.i.v
call.i object_get_sprite, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_sprite(40)))
push.i 40
conv.i.v
call.i object_get_sprite, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_mask(2)))
push.i 2
conv.i.v
call.i object_get_mask, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_mask(40)))
push.i 40
conv.i.v
call.i object_get_mask, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_parent(2)))
push.i 2
conv.i.v
call.i object_get_parent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_parent(40)))
push.i 40
conv.i.v
call.i object_get_parent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_solid(2)))
push.i 2
conv.i.v
call.i object_get_solid, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_solid(40)))
push.i 40
conv.i.v
call.i object_get_solid, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_visible(2)))
push.i 2
conv.i.v
call.i object_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_visible(40)))
push.i 40
conv.i.v
call.i object_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_persistent(2)))
push.i 2
conv.i.v
call.i object_get_persistent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_persistent(40)))
push.i 40
conv.i.v
call.i object_get_persistent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_physics(2)))
push.i 2
conv.i.v
call.i object_get_physics, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_physics(40)))
push.i 40
conv.i.v
call.i object_get_physics, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_is_ancestor(2, 0)))
push.i 0
conv.i.v
push.i 2
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_is_ancestor(2, 1)))
push.i 1
conv.i.v
push.i 2
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_is_ancestor(2, 2)))
push.i 2
conv.i.v
push.i 2
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_is_ancestor(0, 2)))
push.i 2
conv.i.v
push.i 0
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_is_ancestor(0, -1)))
push.i -1
conv.i.v
push.i 0
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_is_ancestor(40, -1)))
push.i -1
conv.i.v
push.i 40
conv.i.v
call.i object_is_ancestor, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; object_set_sprite(1, 0)
push.i 0
conv.i.v
push.i 1
conv.i.v
call.i object_set_sprite, 2
popz.v
; object_set_visible(2, 1)
push.i 1
conv.i.v
push.i 2
conv.i.v
call.i object_set_visible, 2
popz.v
; object_set_persistent(0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i object_set_persistent, 2
popz.v
; show_debug_message(string(object_get_sprite(1)))
push.i 1
conv.i.v
call.i object_get_sprite, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_visible(2)))
push.i 2
conv.i.v
call.i object_get_visible, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_persistent(0)))
push.i 0
conv.i.v
call.i object_get_persistent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; object_event_add(1, 2, 3, 4)
push.i 4
conv.i.v
push.i 3
conv.i.v
push.i 2
conv.i.v
push.i 1
conv.i.v
call.i object_event_add, 4
popz.v
; object_event_clear(40, 3, 0)
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 40
conv.i.v
call.i object_event_clear, 3
popz.v
; object_event_clear(2, 3, 0)
push.i 0
conv.i.v
push.i 3
conv.i.v
push.i 2
conv.i.v
call.i object_event_clear, 3
popz.v
call.i object_add, 0
pop.v.v global.o
; show_debug_message(string(object_exists(global.o)))
push.v global.o
call.i object_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_get_parent(global.o)))
push.v global.o
call.i object_get_parent, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_delete(global.o)))
push.v global.o
call.i object_delete, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(object_exists(global.o)))
push.v global.o
call.i object_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; object_delete(40)
push.i 40
conv.i.v
call.i object_delete, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
