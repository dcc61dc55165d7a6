; The events unlock the panel and its toggles by their click sequences (frames
; 2 to 31); the 34th frame saves the panel; a click on CLOSE follows, the 40th
; frame saves the overlay without the panel and ends the game.
push.v self.frames
push.i 1
add.i.v
pop.v.v self.frames
push.v self.frames
push.i 34
set.i.v eq
bf not_saving
push.s "panel.png"
conv.s.v
call.i screen_save, 1
popz.v
not_saving:
push.v self.frames
push.i 40
set.i.v lt
bt carry_on
push.s "closed.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
carry_on:
