; At the fourth frame saves the overlay's bars and line (drawn at the end of
; the third) and prints fps_real; then hides the overlay, saves the frame
; without it at the sixth and ends the game.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 4
set.i.v eq
bf not_fourth
push.s "bars.png"
conv.s.v
call.i screen_save, 1
popz.v
push.v builtin.fps_real
call.i string, 1
call.i show_debug_message, 1
popz.v
push.i 0
conv.i.v
call.i show_debug_overlay, 1
popz.v
not_fourth:
push.v self.frames
push.i 6
set.i.v lt
bt carry_on
push.s "hidden.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
