; The step event's whole code: x = x + 1; if (x >= 1280) x = 0;
; An instance without a sprite has its x stored in place; one with a sprite
; has it set through the position setter, which moves its box.
push.v self.x
push.i 1
add.i.v
pop.v.v self.x
push.v self.x
push.i 1280
set.i.v ge
bf done
push.i 0
pop.v.i self.x
done:
