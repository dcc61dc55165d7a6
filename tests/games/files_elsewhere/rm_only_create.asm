; Started as "korvelt -game ../shipped.v2/data" from another folder: the high
; scores and the achievement cache come from the save area, the included file
; and the audio group from beside the data file; a written file goes to the
; save area.
push.s "best loaded: "
conv.s.v
push.i 1
conv.i.v
call.i highscore_name, 1
push.s " "
conv.s.v
add.v.v
push.i 1
conv.i.v
call.i highscore_value, 1
call.i string, 1
add.v.v
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 900
conv.i.v
push.s "newcomer"
conv.s.v
call.i highscore_add, 2
popz.v
push.s "included.txt"
conv.s.v
call.i file_text_open_read, 1
pop.v.v global.f
push.s "included: "
conv.s.v
push.v global.f
call.i file_text_read_string, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.f
call.i file_text_close, 1
popz.v
push.s "written.txt"
conv.s.v
call.i file_text_open_write, 1
pop.v.v global.f
push.s "written from elsewhere"
conv.s.v
push.v global.f
call.i file_text_write_string, 2
popz.v
push.v global.f
call.i file_text_close, 1
popz.v
push.s "cache bytes after the start: "
conv.s.v
push.s "playerachievementcache.dat"
conv.s.v
call.i buffer_load, 1
call.i buffer_get_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "callstack: "
conv.s.v
call.i debug_get_callstack, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "group load asked: "
conv.s.v
push.i 1
conv.i.v
call.i audio_group_load, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
