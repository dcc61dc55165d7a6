; Arrays, lists and grow buffers built one item at a time up to 1,000,000
; items: each append takes amortised constant time (the room grows
; geometrically), so the whole game ends in well under a second where
; growing to the exact length on every append never finished. Lengths are
; what scripts see, whatever room is held.
; for (i = 0; i < 1000000; i++) a[i] = i
push.i 0
pop.v.i local.i
loop0:
push.v local.i
push.i 1000000
set.i.v lt
bf done0
push.v local.i
push.v local.i
conv.v.i
pop.v.v local.a[]
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop0
done0:
; show_debug_message("array_length(a): " + string(...))
push.s "array_length(a): "
conv.s.v
push.v local.a
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("a[999999]: " + string(...))
push.s "a[999999]: "
conv.s.v
push.i 999999
push.v local.a[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; b = array_create(0); repeat 1000000: b[array_length(b)] = i
push.i 0
conv.i.v
call.i array_create, 1
pop.v.v local.b
push.i 0
pop.v.i local.i
loop1:
push.v local.i
push.i 1000000
set.i.v lt
bf done1
push.v local.i
push.v local.b
call.i array_length, 1
conv.v.i
pop.v.v local.b[]
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop1
done1:
; show_debug_message("array_length(b): " + string(...))
push.s "array_length(b): "
conv.s.v
push.v local.b
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("b[123456]: " + string(...))
push.s "b[123456]: "
conv.s.v
push.i 123456
push.v local.b[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; repeat 1000000: array_push(c, i)
push.i 0
conv.i.v
call.i array_create, 1
pop.v.v local.c
push.i 0
pop.v.i local.i
loop2:
push.v local.i
push.i 1000000
set.i.v lt
bf done2
push.v local.i
push.v local.c
call.i array_push, 2
popz.v
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop2
done2:
; show_debug_message("array_length(c): " + string(...))
push.s "array_length(c): "
conv.s.v
push.v local.c
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("c[999999]: " + string(...))
push.s "c[999999]: "
conv.s.v
push.i 999999
push.v local.c[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; repeat 1000000: array_insert(d, array_length(d), i)
push.i 0
conv.i.v
call.i array_create, 1
pop.v.v local.d
push.i 0
pop.v.i local.i
loop3:
push.v local.i
push.i 1000000
set.i.v lt
bf done3
push.v local.i
push.v local.d
call.i array_length, 1
push.v local.d
call.i array_insert, 3
popz.v
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop3
done3:
; show_debug_message("array_length(d): " + string(...))
push.s "array_length(d): "
conv.s.v
push.v local.d
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("d[500000]: " + string(...))
push.s "d[500000]: "
conv.s.v
push.i 500000
push.v local.d[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; for (i = 0; i < 1000000; i++) array_resize(e, i + 1)
push.i 0
conv.i.v
call.i array_create, 1
pop.v.v local.e
push.i 0
pop.v.i local.i
loop4:
push.v local.i
push.i 1000000
set.i.v lt
bf done4
push.v local.i
push.i 1
add.i.v
push.v local.e
call.i array_resize, 2
popz.v
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop4
done4:
; show_debug_message("array_length(e): " + string(...))
push.s "array_length(e): "
conv.s.v
push.v local.e
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; the room past the length holds nothing: a shrunk array grown again reads 0 there
push.i 600000
conv.i.v
push.v local.a
call.i array_resize, 2
popz.v
push.i 7
conv.i.v
push.i 600002
pop.v.v local.a[]
; show_debug_message("array_length(a) after array_resize(a, 600000) and a[600002] = 7: " + string(...))
push.s "array_length(a) after array_resize(a, 600000) and a[600002] = 7: "
conv.s.v
push.v local.a
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("a[600000]: " + string(...))
push.s "a[600000]: "
conv.s.v
push.i 600000
push.v local.a[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("a[600001]: " + string(...))
push.s "a[600001]: "
conv.s.v
push.i 600001
push.v local.a[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("a[600002]: " + string(...))
push.s "a[600002]: "
conv.s.v
push.i 600002
push.v local.a[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
push.v local.a
call.i array_resize, 2
popz.v
push.i 7
conv.i.v
push.i 5
pop.v.v local.a[]
; show_debug_message("a after array_resize(a, 3) and a[5] = 7: " + string(...))
push.s "a after array_resize(a, 3) and a[5] = 7: "
conv.s.v
push.v local.a
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; repeat 1000000: ds_list_add(l, i); and ds_list_set(m, i, i) one past the end
call.i ds_list_create, 0
pop.v.v local.l
call.i ds_list_create, 0
pop.v.v local.m
push.i 0
pop.v.i local.i
loop5:
push.v local.i
push.i 1000000
set.i.v lt
bf done5
push.v local.i
push.v local.l
call.i ds_list_add, 2
popz.v
push.v local.i
push.v local.i
push.v local.m
call.i ds_list_set, 3
popz.v
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop5
done5:
; show_debug_message("ds_list_size(l): " + string(...))
push.s "ds_list_size(l): "
conv.s.v
push.v local.l
call.i ds_list_size, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; show_debug_message("ds_list_find_value(m, 999999): " + string(...))
push.s "ds_list_find_value(m, 999999): "
conv.s.v
push.i 999999
conv.i.v
push.v local.m
call.i ds_list_find_value, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; repeat 1000000: buffer_write(buf, buffer_string, "ab") into buffer_create(1, buffer_grow, 1)
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
call.i buffer_create, 3
pop.v.v local.buf
push.i 0
pop.v.i local.i
loop6:
push.v local.i
push.i 1000000
set.i.v lt
bf done6
push.s "ab"
conv.s.v
push.i 11
conv.i.v
push.v local.buf
call.i buffer_write, 3
popz.v
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b loop6
done6:
; show_debug_message("buffer_tell(buf): " + string(...))
push.s "buffer_tell(buf): "
conv.s.v
push.v local.buf
call.i buffer_tell, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 2999997
conv.i.v
push.i 0
conv.i.v
push.v local.buf
call.i buffer_seek, 3
popz.v
; show_debug_message("the last string read back: " + string(...))
push.s "the last string read back: "
conv.s.v
push.i 11
conv.i.v
push.v local.buf
call.i buffer_read, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v local.buf
call.i buffer_delete, 1
popz.v
call.i game_end, 0
popz.v
