; The timeline built-ins as a game calls them: queries with the answers for
; a missing timeline; a moment added twice at one step is one moment whose
; action was replaced; deleting a timeline that does not exist ends the game.
; show_debug_message(string(timeline_exists(0)))
push.i 0
conv.i.v
call.i timeline_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_exists(4)))
push.i 4
conv.i.v
call.i timeline_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_get_name(0)))
push.i 0
conv.i.v
call.i timeline_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_get_name(4)))
push.i 4
conv.i.v
call.i timeline_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_size(0)))
push.i 0
conv.i.v
call.i timeline_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_size(4)))
push.i 4
conv.i.v
call.i timeline_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_max_moment(0)))
push.i 0
conv.i.v
call.i timeline_max_moment, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_max_moment(4)))
push.i 4
conv.i.v
call.i timeline_max_moment, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i timeline_add, 0
pop.v.v global.t
; show_debug_message(string(timeline_size(global.t)))
push.v global.t
call.i timeline_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_max_moment(global.t)))
push.v global.t
call.i timeline_max_moment, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; timeline_moment_add_script(global.t, 5, asset_get_index("scr_a"))
push.s "scr_a"
conv.s.v
call.i asset_get_index, 1
push.i 5
conv.i.v
push.v global.t
call.i timeline_moment_add_script, 3
popz.v
; timeline_moment_add_script(global.t, 5, asset_get_index("scr_b"))
push.s "scr_b"
conv.s.v
call.i asset_get_index, 1
push.i 5
conv.i.v
push.v global.t
call.i timeline_moment_add_script, 3
popz.v
; timeline_moment_add_script(global.t, 2, asset_get_index("scr_a"))
push.s "scr_a"
conv.s.v
call.i asset_get_index, 1
push.i 2
conv.i.v
push.v global.t
call.i timeline_moment_add_script, 3
popz.v
; show_debug_message(string(timeline_size(global.t)))
push.v global.t
call.i timeline_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_max_moment(global.t)))
push.v global.t
call.i timeline_max_moment, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; timeline_moment_clear(global.t, 2)
push.i 2
conv.i.v
push.v global.t
call.i timeline_moment_clear, 2
popz.v
; show_debug_message(string(timeline_size(global.t)))
push.v global.t
call.i timeline_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; timeline_moment_add(global.t, 1, 2)
push.i 2
conv.i.v
push.i 1
conv.i.v
push.v global.t
call.i timeline_moment_add, 3
popz.v
; timeline_clear(0)
push.i 0
conv.i.v
call.i timeline_clear, 1
popz.v
; show_debug_message(string(timeline_size(0)))
push.i 0
conv.i.v
call.i timeline_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_delete(global.t)))
push.v global.t
call.i timeline_delete, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(timeline_exists(global.t)))
push.v global.t
call.i timeline_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; timeline_delete(global.t)
push.v global.t
call.i timeline_delete, 1
popz.v
; game_end()
call.i game_end, 0
popz.v
