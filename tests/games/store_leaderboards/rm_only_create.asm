; A score upload and an entry download for a board the store does not know
; yet: both wait for the board's find, which the store test double answers at
; the first frame's pump; the upload and download answers follow a frame
; later as two ev_web_steam events.
push.i 0
pop.v.i global.events
call.i steam_stats_ready, 0
call.i show_debug_message, 1
popz.v
; global.post = steam_upload_score("hiscores", 1234)
push.i 1234
conv.i.v
push.s "hiscores"
conv.s.v
call.i steam_upload_score, 2
pop.v.v global.post
push.v global.post
call.i show_debug_message, 1
popz.v
; global.download = steam_download_scores("hiscores", 1, 10)
push.i 10
conv.i.v
push.i 1
conv.i.v
push.s "hiscores"
conv.s.v
call.i steam_download_scores, 3
pop.v.v global.download
