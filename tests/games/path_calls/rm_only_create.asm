; The path built-ins as a game calls them: queries with the answers for a
; missing path and for a point past the last, changes and copies; appending
; to a path that does not exist ends the game with its error.
; show_debug_message(string(path_exists(0)))
push.i 0
conv.i.v
call.i path_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_exists(5)))
push.i 5
conv.i.v
call.i path_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_name(0)))
push.i 0
conv.i.v
call.i path_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_name(5)))
push.i 5
conv.i.v
call.i path_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_length(0)))
push.i 0
conv.i.v
call.i path_get_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_length(5)))
push.i 5
conv.i.v
call.i path_get_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_kind(0)))
push.i 0
conv.i.v
call.i path_get_kind, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_kind(5)))
push.i 5
conv.i.v
call.i path_get_kind, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_closed(0)))
push.i 0
conv.i.v
call.i path_get_closed, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_closed(5)))
push.i 5
conv.i.v
call.i path_get_closed, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_precision(0)))
push.i 0
conv.i.v
call.i path_get_precision, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_precision(5)))
push.i 5
conv.i.v
call.i path_get_precision, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_number(0)))
push.i 0
conv.i.v
call.i path_get_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_number(5)))
push.i 5
conv.i.v
call.i path_get_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_point_x(0, 1)))
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i path_get_point_x, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_point_speed(0, 1)))
push.i 1
conv.i.v
push.i 0
conv.i.v
call.i path_get_point_speed, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_point_x(0, 9)))
push.i 9
conv.i.v
push.i 0
conv.i.v
call.i path_get_point_x, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_point_speed(0, 9)))
push.i 9
conv.i.v
push.i 0
conv.i.v
call.i path_get_point_speed, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i path_add, 0
pop.v.v global.p
; path_add_point(global.p, 10, 20, 100)
push.i 100
conv.i.v
push.i 20
conv.i.v
push.i 10
conv.i.v
push.v global.p
call.i path_add_point, 4
popz.v
; path_append(global.p, 0)
push.i 0
conv.i.v
push.v global.p
call.i path_append, 2
popz.v
; path_append(global.p, 7)
push.i 7
conv.i.v
push.v global.p
call.i path_append, 2
popz.v
; show_debug_message(string(path_get_number(global.p)))
push.v global.p
call.i path_get_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_get_point_x(global.p, 2)))
push.i 2
conv.i.v
push.v global.p
call.i path_get_point_x, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; path_shift(global.p, 5, 0)
push.i 0
conv.i.v
push.i 5
conv.i.v
push.v global.p
call.i path_shift, 3
popz.v
; show_debug_message(string(path_get_point_x(global.p, 2)))
push.i 2
conv.i.v
push.v global.p
call.i path_get_point_x, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; path_reverse(global.p)
push.v global.p
call.i path_reverse, 1
popz.v
; show_debug_message(string(path_get_point_x(global.p, 0)))
push.i 0
conv.i.v
push.v global.p
call.i path_get_point_x, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i path_duplicate, 1
pop.v.v global.q
; show_debug_message(string(path_get_length(global.q)))
push.v global.q
call.i path_get_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_delete(global.q)))
push.v global.q
call.i path_delete, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(path_exists(global.q)))
push.v global.q
call.i path_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; path_append(9, 0)
push.i 0
conv.i.v
push.i 9
conv.i.v
call.i path_append, 2
popz.v
; game_end()
call.i game_end, 0
popz.v
