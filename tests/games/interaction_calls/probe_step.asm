; Each frame: the frame number, keyboard_check of 0 (none), 1 (any), A,
; 300 and -5, mouse_check_button of -1 (any), 0 (none), 1 and 6. At frame 6
; presses B through keyboard_key_press (seen from frame 7), at frame 8
; releases it; ends after frame 9.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.s "f"
conv.s.v
push.v self.frames
call.i string, 1
add.v.v
push.s " none "
conv.s.v
add.v.v
push.i 0
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " any "
conv.s.v
add.v.v
push.i 1
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " A "
conv.s.v
add.v.v
push.i 65
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " B "
conv.s.v
add.v.v
push.i 66
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " 300 "
conv.s.v
add.v.v
push.i 300
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " -5 "
conv.s.v
add.v.v
push.i -5
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " mb_any "
conv.s.v
add.v.v
push.i -1
conv.i.v
call.i mouse_check_button, 1
call.i string, 1
add.v.v
push.s " mb_none "
conv.s.v
add.v.v
push.i 0
conv.i.v
call.i mouse_check_button, 1
call.i string, 1
add.v.v
push.s " left "
conv.s.v
add.v.v
push.i 1
conv.i.v
call.i mouse_check_button, 1
call.i string, 1
add.v.v
push.s " 6 "
conv.s.v
add.v.v
push.i 6
conv.i.v
call.i mouse_check_button, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.frames
push.i 6
set.i.v eq
bf not_six
push.i 66
conv.i.v
call.i keyboard_key_press, 1
popz.v
not_six:
push.v self.frames
push.i 8
set.i.v eq
bf not_eight
push.i 66
conv.i.v
call.i keyboard_key_release, 1
popz.v
not_eight:
push.v self.frames
push.i 9
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
