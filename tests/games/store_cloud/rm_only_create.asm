; Cloud files and a workshop query with the store test double: a write of
; the first five bytes and the read back, a read of a file the cloud lacks,
; a download refused for leaving the save area, then a query whose answer
; arrives as an ev_web_steam event at the next frame's pump, after the
; answer to an item creation. No screenshot key was pressed: 0.
; steam_file_write("save.txt", "hello world", 5)
push.i 5
conv.i.v
push.s "hello world"
conv.s.v
push.s "save.txt"
conv.s.v
call.i steam_file_write, 3
call.i show_debug_message, 1
popz.v
push.s "save.txt"
conv.s.v
call.i steam_file_read, 1
call.i show_debug_message, 1
popz.v
push.s "save.txt"
conv.s.v
call.i steam_file_size, 1
call.i show_debug_message, 1
popz.v
push.s "nothing.txt"
conv.s.v
call.i steam_file_read, 1
call.i show_debug_message, 1
popz.v
; steam_ugc_download(5, "../x") leaves the save area: -1
push.s "../x"
conv.s.v
push.i 5
conv.i.v
call.i steam_ugc_download, 2
call.i show_debug_message, 1
popz.v
call.i steam_is_screenshot_requested, 0
call.i show_debug_message, 1
popz.v
; global.create = steam_ugc_create_item(480, ugc_filetype_community)
push.i 0
conv.i.v
push.i 480
conv.i.v
call.i steam_ugc_create_item, 2
pop.v.v global.create
; global.query = steam_ugc_send_query(steam_ugc_create_query_all(0, 0, 1))
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i steam_ugc_create_query_all, 3
call.i steam_ugc_send_query, 1
pop.v.v global.query
