; global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
; show_debug_message("frame " + string(global.frame) + " key " + string(keyboard_check(ord("A")))
;                    + " pad " + string(gamepad_button_check(0, gp_face1)))
push.s "frame "
conv.s.v
push.v global.frame
call.i string, 1
add.v.v
push.s " key "
conv.s.v
add.v.v
push.i 65
conv.i.v
call.i keyboard_check, 1
call.i string, 1
add.v.v
push.s " pad "
conv.s.v
add.v.v
push.i 32769
conv.i.v
push.i 0
conv.i.v
call.i gamepad_button_check, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; Ends the game after 600 frames when the close never came.
push.v global.frame
push.i 600
set.i.v lt
bt carry_on
push.s "no close came"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
