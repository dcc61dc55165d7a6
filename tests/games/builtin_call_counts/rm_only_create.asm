; Built-ins called with counts other than the ones they are registered with:
; nothing is refused when the code is loaded. Handlers that count their
; arguments raise their own errors at the call (caught here by try/catch);
; the others read the positions given and run. The number after an
; instruction is its byte offset (each catch block's is pushed for its try).
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i array_create, 2
pop.v.v local.a
; array_copy(a, 0, a, 0): its handler takes exactly five
push.i -1                               ; 32 no finally
conv.i.v
push.i 144                              ; 40 the catch block's offset
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.i 0
conv.i.v
push.v local.a
push.i 0
conv.i.v
push.v local.a
call.i array_copy, 4
popz.v
push.s "array_copy: no error"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after0
catch0:
call.i @@try_unhook@@, 0                ; 144
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e                         ; 168 the exception
push.s "array_copy: "
conv.s.v
push.v local.e
push.v stacktop.message
add.v.v
call.i show_debug_message, 1
popz.v
after0:
; json_stringify with nothing to write
push.i -1                               ; 220 no finally
conv.i.v
push.i 300                              ; 228 the catch block's offset
conv.i.v
call.i @@try_hook@@, 2
popz.v
call.i json_stringify, 0
popz.v
push.s "json_stringify: no error"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after1
catch1:
call.i @@try_unhook@@, 0                ; 300
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e                         ; 324 the exception
push.s "json_stringify: "
conv.s.v
push.v local.e
push.v stacktop.message
add.v.v
call.i show_debug_message, 1
popz.v
after1:
; layer_x with the layer alone
push.i -1                               ; 376 no finally
conv.i.v
push.i 468                              ; 384 the catch block's offset
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.s "Instances"
conv.s.v
call.i layer_x, 1
popz.v
push.s "layer_x: no error"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after2
catch2:
call.i @@try_unhook@@, 0                ; 468
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e                         ; 492 the exception
push.s "layer_x: "
conv.s.v
push.v local.e
push.v stacktop.message
add.v.v
call.i show_debug_message, 1
popz.v
after2:
; camera_get_view_x with no camera
push.i -1                               ; 544 no finally
conv.i.v
push.i 624                              ; 552 the catch block's offset
conv.i.v
call.i @@try_hook@@, 2
popz.v
call.i camera_get_view_x, 0
popz.v
push.s "camera_get_view_x: no error"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after3
catch3:
call.i @@try_unhook@@, 0                ; 624
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e                         ; 648 the exception
push.s "camera_get_view_x: "
conv.s.v
push.v local.e
push.v stacktop.message
add.v.v
call.i show_debug_message, 1
popz.v
after3:
; the counts real games use: each runs
call.i display_set_gui_maximise, 0
popz.v
push.s "gui width after display_set_gui_maximise(): "
conv.s.v
call.i display_get_gui_width, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i display_set_gui_maximize, 0
popz.v
push.s "gui height after display_set_gui_maximize(): "
conv.s.v
call.i display_get_gui_height, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "audio_play_in_sync_group(group, sound): "
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i audio_play_in_sync_group, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "steam_current_game_language(): "
conv.s.v
call.i steam_current_game_language, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "steam_available_languages(): "
conv.s.v
call.i steam_available_languages, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 4
conv.i.v
call.i physics_particle_group_circle, 1
popz.v
push.s "physics_particle_group_circle(radius) ran"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "angle_difference(10, 350): "
conv.s.v
push.i 350
conv.i.v
push.i 10
conv.i.v
call.i angle_difference, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "angle_difference(350, 10): "
conv.s.v
push.i 10
conv.i.v
push.i 350
conv.i.v
call.i angle_difference, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
