; ds_map_add_list and ds_map_add_map take a container index read from a
; global variable or copied from one: a plain real whatever attribute
; flags the variable's value carries. An int64 index is still refused.
; m = ds_map_create(); global.l = ds_list_create(); global.sub = ds_map_create()
call.i ds_map_create, 0
pop.v.v local.m
call.i ds_list_create, 0
pop.v.v global.l
call.i ds_map_create, 0
pop.v.v global.sub
; ds_list_add(global.l, 7)
push.i 7
conv.i.v
push.v global.l
call.i ds_list_add, 2
popz.v
; ds_map_add_list(m, "list", global.l)
push.v global.l
push.s "list"
conv.s.v
push.v local.m
call.i ds_map_add_list, 3
push.s "ds_map_add_list(m, \"list\", global.l)"
conv.s.v
call.i say, 2
popz.v
; ds_map_add_map(m, "map", global.sub)
push.v global.sub
push.s "map"
conv.s.v
push.v local.m
call.i ds_map_add_map, 3
push.s "ds_map_add_map(m, \"map\", global.sub)"
conv.s.v
call.i say, 2
popz.v
; copy = global.l
push.v global.l
pop.v.v local.copy
; ds_map_add_list(m, "copy", copy)
push.v local.copy
push.s "copy"
conv.s.v
push.v local.m
call.i ds_map_add_list, 3
push.s "ds_map_add_list(m, \"copy\", copy)"
conv.s.v
call.i say, 2
popz.v
; global.held = global.sub
push.v global.sub
pop.v.v global.held
; ds_map_add_map(m, "held", global.held)
push.v global.held
push.s "held"
conv.s.v
push.v local.m
call.i ds_map_add_map, 3
push.s "ds_map_add_map(m, \"held\", global.held)"
conv.s.v
call.i say, 2
popz.v
; ds_map_is_list(m, "list")
push.s "list"
conv.s.v
push.v local.m
call.i ds_map_is_list, 2
push.s "ds_map_is_list(m, \"list\")"
conv.s.v
call.i say, 2
popz.v
; ds_map_is_map(m, "map")
push.s "map"
conv.s.v
push.v local.m
call.i ds_map_is_map, 2
push.s "ds_map_is_map(m, \"map\")"
conv.s.v
call.i say, 2
popz.v
; ds_map_find_value(m, "list")
push.s "list"
conv.s.v
push.v local.m
call.i ds_map_find_value, 2
push.s "ds_map_find_value(m, \"list\")"
conv.s.v
call.i say, 2
popz.v
; try { ds_map_add_list(m, "int", int64(global.l)) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch0)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v global.l
call.i int64, 1
push.s "int"
conv.s.v
push.v local.m
call.i ds_map_add_list, 3
popz.v
push.s "ds_map_add_list(m, \"int\", int64(global.l)) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after0
catch0:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "ds_map_add_list(m, \"int\", int64(global.l)) threw"
conv.s.v
call.i caught, 2
popz.v
after0:
; try { ds_map_add_list(m, "none", 99) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch1)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.d 99
conv.d.v
push.s "none"
conv.s.v
push.v local.m
call.i ds_map_add_list, 3
popz.v
push.s "ds_map_add_list(m, \"none\", 99) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after1
catch1:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "ds_map_add_list(m, \"none\", 99) threw"
conv.s.v
call.i caught, 2
popz.v
after1:
; ds_map_delete(m, "copy"); ds_map_delete(m, "held"): the one list and map are owned once
push.s "copy"
conv.s.v
push.v local.m
call.i ds_map_delete, 2
popz.v
push.s "held"
conv.s.v
push.v local.m
call.i ds_map_delete, 2
popz.v
; ds_exists(global.l, ds_type_list) before
push.i 2
conv.i.v
push.v global.l
call.i ds_exists, 2
push.s "ds_exists(global.l, ds_type_list) before"
conv.s.v
call.i say, 2
popz.v
; ds_map_destroy(m) destroys the list and the map it owns
push.v local.m
call.i ds_map_destroy, 1
popz.v
; ds_exists(global.l, ds_type_list)
push.i 2
conv.i.v
push.v global.l
call.i ds_exists, 2
push.s "ds_exists(global.l, ds_type_list)"
conv.s.v
call.i say, 2
popz.v
; ds_exists(global.sub, ds_type_map)
push.i 1
conv.i.v
push.v global.sub
call.i ds_exists, 2
push.s "ds_exists(global.sub, ds_type_map)"
conv.s.v
call.i say, 2
popz.v
call.i game_end, 0
popz.v
