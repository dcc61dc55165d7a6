; File-name helpers, a missing copy source, folders, parameters; then a
; group of two buffer saves whose event starts a load (save_load_async.asm).
push.s "change_ext:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s ".png"
conv.s.v
push.s "a.txt"
conv.s.v
call.i filename_change_ext, 2
call.i show_debug_message, 1
popz.v
push.s "png"
conv.s.v
push.s "a.txt"
conv.s.v
call.i filename_change_ext, 2
call.i show_debug_message, 1
popz.v
push.s "png"
conv.s.v
push.s "a"
conv.s.v
call.i filename_change_ext, 2
call.i show_debug_message, 1
popz.v
push.s "copy of a missing file:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "copy.txt"
conv.s.v
push.s "missing.txt"
conv.s.v
call.i file_copy, 2
call.i show_debug_message, 1
popz.v
push.s "parameter -1:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i -1
conv.i.v
call.i parameter_string, 1
call.i show_debug_message, 1
popz.v
push.s "folder made, exists:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "made"
conv.s.v
call.i directory_create, 1
call.i show_debug_message, 1
popz.v
push.s "made"
conv.s.v
call.i directory_exists, 1
call.i show_debug_message, 1
popz.v
push.s "exists nothing:"
conv.s.v
call.i show_debug_message, 1
popz.v
push.s "nothing.txt"
conv.s.v
call.i file_exists, 1
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 16
conv.i.v
call.i buffer_create, 3
pop.v.v global.b
push.s "saved by a group"
conv.s.v
push.i 13
conv.i.v
push.v global.b
call.i buffer_write, 3
popz.v
push.s "slot"
conv.s.v
call.i buffer_async_group_begin, 1
popz.v
push.i 16
conv.i.v
push.i 0
conv.i.v
push.s "one.bin"
conv.s.v
push.v global.b
call.i buffer_save_async, 4
popz.v
push.i 5
conv.i.v
push.i 0
conv.i.v
push.s "two.bin"
conv.s.v
push.v global.b
call.i buffer_save_async, 4
popz.v
call.i buffer_async_group_end, 0
pop.v.v global.saveid
push.i 0
pop.v.i global.n
push.s "save requested"
conv.s.v
call.i show_debug_message, 1
popz.v
