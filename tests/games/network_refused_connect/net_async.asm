; A connect result (type 4): which socket, whether it succeeded, then what a
; send of "PING" on it gives. Data (type 3): the peer's answer.
push.s "type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.type
push.s "id"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v global.id
push.v global.type
push.i 3
set.i.v eq
bf not_data
push.s "answer:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 11
conv.i.v
push.s "buffer"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i buffer_read, 2
call.i show_debug_message, 1
popz.v
push.i 1
pop.v.i global.answered
exit.i
not_data:
push.v global.type
push.i 4
set.i.v eq
bf done
push.v global.id
push.v global.good
set.v.v eq
bf about_bad
push.s "connect result of the open port, succeeded:"
conv.s.v
call.i show_debug_message, 1
popz.v
b about_shown
about_bad:
push.s "connect result of the closed port, succeeded:"
conv.s.v
call.i show_debug_message, 1
popz.v
about_shown:
push.s "succeeded"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i show_debug_message, 1
popz.v
push.v global.b
call.i buffer_tell, 1
push.v global.b
push.v global.id
call.i network_send_raw, 3
pop.v.v global.r
push.s "a send on it gives a failure:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.r
push.i 0
set.i.v lt
conv.b.v
call.i show_debug_message, 1
popz.v
push.v global.results
push.i 1
add.i.v
pop.v.v global.results
done:
