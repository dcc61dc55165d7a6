; Logs the frame and keyboard_key every frame; ends after 12 frames.
; frames += 1
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
; show_debug_message("f" + string(frames) + " key " + string(keyboard_key))
push.s "f"
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " key "
conv.s.v
add.v.v
push.v builtin.keyboard_key
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; if (frames >= 12) game_end()
push.v global.frames
push.i 12
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
