; ev_async_save_load: shows the event map; the first event (the group save)
; lists the saved files and loads one back, the second ends the game.
push.v builtin.async_load
call.i json_encode, 1
call.i show_debug_message, 1
popz.v
push.v global.n
push.i 1
add.i.v
pop.v.v global.n
push.v global.n
push.i 2
set.i.v eq
bt loaded
push.s "find:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
push.s "slot/o*.bin"
conv.s.v
call.i file_find_first, 2
call.i show_debug_message, 1
popz.v
call.i file_find_next, 0
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i buffer_create, 3
pop.v.v global.c
push.s "slot"
conv.s.v
call.i buffer_async_group_begin, 1
popz.v
push.i -1
conv.i.v
push.i 0
conv.i.v
push.s "one.bin"
conv.s.v
push.v global.c
call.i buffer_load_async, 4
popz.v
call.i buffer_async_group_end, 0
pop.v.v global.loadid
b leave
loaded:
push.s "loaded size, first byte:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v global.c
call.i buffer_get_size, 1
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.v global.c
call.i buffer_peek, 3
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
leave:
