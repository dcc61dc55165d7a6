; The OS queries as a game uses them: the OS and browser words, the kernel
; version, the domain, the information map's 64-bit flag, the GUI size, a
; device outside 0..9, and a URL without a scheme naming no file of the
; game, which ends the game with its error (nothing is opened).
; show_debug_message(string(os_type))
push.v builtin.os_type
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(os_browser))
push.v builtin.os_browser
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(os_version > 0))
push.v builtin.os_version
push.i 0
set.i.v gt
conv.b.v
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(url_get_domain())
push.i 0
conv.i.v
call.i url_get_domain, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(os_get_config())
call.i os_get_config, 0
call.i show_debug_message, 1
popz.v
; info = os_get_info(); show_debug_message(string(ds_map_find_value(info, "is64bit")))
call.i os_get_info, 0
pop.v.v global.info
push.s "is64bit"
conv.s.v
push.v global.info
call.i ds_map_find_value, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; display_set_gui_size(320, 200); show_debug_message(string(display_get_gui_width()))
push.i 200
conv.i.v
push.i 320
conv.i.v
call.i display_set_gui_size, 2
popz.v
call.i display_get_gui_width, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(device_mouse_raw_x(10)))
push.i 10
conv.i.v
call.i device_mouse_raw_x, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; url_open("no_such_file.html")
push.s "no_such_file.html"
conv.s.v
call.i url_open, 1
popz.v
