; Counts frames and in each one does one thing to the instances, printing
; what it sees; ends after the sixth.
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 1
set.i.v eq
bf after1
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 10
conv.i.v
push.i 10
conv.i.v
call.i instance_create_depth, 4
popz.v
push.s "things "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
after1:
push.v global.frames
push.i 3
set.i.v eq
bf after3
push.s "others "
conv.s.v
push.i 2
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
call.i instance_deactivate_object, 1
popz.v
push.s "other exists "
conv.s.v
push.i 2
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
after3:
push.v global.frames
push.i 4
set.i.v eq
bf after4
push.i 2
conv.i.v
call.i instance_activate_object, 1
popz.v
push.s "other exists "
conv.s.v
push.i 2
conv.i.v
call.i instance_exists, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
after4:
push.v global.frames
push.i 5
set.i.v eq
bf after5
push.i 2
conv.i.v
call.i instance_destroy, 1
popz.v
push.s "others "
conv.s.v
push.i 2
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
after5:
push.v global.frames
push.i 6
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
