; The web image arrived: its status, then the probe.
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.v global.web
set.v.v eq
bf leave
push.s "web image status "
conv.s.v
push.s "status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
push.s " http "
conv.s.v
add.v.v
push.s "http_status"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; probe("web", ..., 0, 1)
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.web
push.s "web"
conv.s.v
call.i zsl_Script_probe, 4
popz.v
push.i 1
pop.v.i global.webdone
leave:
