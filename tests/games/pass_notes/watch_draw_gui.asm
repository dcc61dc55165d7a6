; What the room draw left at the four places (ghost a, ghost b, the sprite
; instance, the painter made at frame 8); then the frame is counted, and the
; game ends after frame 9.
push.s "f"
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " a "
conv.s.v
add.v.v
push.i 10
conv.i.v
push.i 10
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
push.s " b "
conv.s.v
add.v.v
push.i 10
conv.i.v
push.i 26
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
push.s " c "
conv.s.v
add.v.v
push.i 10
conv.i.v
push.i 42
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
push.s " d "
conv.s.v
add.v.v
push.i 10
conv.i.v
push.i 58
conv.i.v
push.v builtin.application_surface
call.i surface_getpixel, 3
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 10
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
