; The save area holds an achievement cache file left by an earlier run: three
; whole records (53 bytes) and a record cut short. Start-up queued the three
; posts and wrote the file back from the queue, so the cut record is gone.
; show_debug_message(buffer_get_size(buffer_load("playerachievementcache.dat")))
push.s "playerachievementcache.dat"
conv.s.v
call.i buffer_load, 1
call.i buffer_get_size, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(md5_file("playerachievementcache.dat"))
push.s "playerachievementcache.dat"
conv.s.v
call.i md5_file, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(sha1_file("playerachievementcache.dat"))
push.s "playerachievementcache.dat"
conv.s.v
call.i sha1_file, 1
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
