; Containers through the real program: a map written and read back, a list's
; text, a grid's sum, the priority order and a grid bounds warning.
; m = ds_map_create(); ds_map_add(m, "hp", 12)
call.i ds_map_create, 0
pop.v.v global.m
push.i 12
conv.i.v
push.s "hp"
conv.s.v
push.v global.m
call.i ds_map_add, 3
popz.v
; t = ds_map_write(m)
push.s "map text:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.m
call.i ds_map_write, 1
pop.v.v global.t
push.v global.t
call.i show_debug_message, 1
popz.v
; m2 = ds_map_create(); ds_map_read(m2, t); ds_map_find_value(m2, "hp")
call.i ds_map_create, 0
pop.v.v global.m2
push.v global.t
push.v global.m2
call.i ds_map_read, 2
popz.v
push.s "read back, hp:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "hp"
conv.s.v
push.v global.m2
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
; l = ds_list_create(); ds_list_add(l, "ab"); ds_list_write(l)
call.i ds_list_create, 0
pop.v.v global.l
push.s "ab"
conv.s.v
push.v global.l
call.i ds_list_add, 2
popz.v
push.s "list text:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.l
call.i ds_list_write, 1
call.i show_debug_message, 1
popz.v
; g = ds_grid_create(3, 3); ds_grid_set_region(g, 0, 0, 2, 2, 2); ds_grid_get_sum(g, 0, 0, 2, 2)
push.i 3
conv.i.v
push.i 3
conv.i.v
call.i ds_grid_create, 2
pop.v.v global.g
push.i 2
conv.i.v
push.i 2
conv.i.v
push.i 2
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.g
call.i ds_grid_set_region, 6
popz.v
push.s "grid sum:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
push.i 2
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.g
call.i ds_grid_get_sum, 5
call.i show_debug_message, 1
popz.v
; ds_grid_set(g, 3, 0, 1): outside the grid, a warning and no change
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 3
conv.i.v
push.v global.g
call.i ds_grid_set, 4
popz.v
; p = ds_priority_create(); two equal lowest priorities come out first-added first
call.i ds_priority_create, 0
pop.v.v global.p
push.i 1
conv.i.v
push.s "first"
conv.s.v
push.v global.p
call.i ds_priority_add, 3
popz.v
push.i 1
conv.i.v
push.s "second"
conv.s.v
push.v global.p
call.i ds_priority_add, 3
popz.v
push.i 5
conv.i.v
push.s "last"
conv.s.v
push.v global.p
call.i ds_priority_add, 3
popz.v
push.s "priority order:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.p
call.i ds_priority_delete_min, 1
call.i show_debug_message, 1
popz.v
push.v global.p
call.i ds_priority_delete_min, 1
call.i show_debug_message, 1
popz.v
push.v global.p
call.i ds_priority_delete_min, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
