; obj_mover's step, the small script each of the many instances runs:
; x = x + 1; if (x >= 1280) x = 0;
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
