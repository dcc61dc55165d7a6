; The statistics have not arrived yet, but a statistic call's arguments are
; still checked: a text where a number belongs raises and nobody catches it.
call.i steam_stats_ready, 0
call.i show_debug_message, 1
popz.v
; steam_set_stat_int("kills", "many")
push.s "many"
conv.s.v
push.s "kills"
conv.s.v
call.i steam_set_stat_int, 2
popz.v
