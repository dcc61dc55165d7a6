; Two steps of other forms: y = y * 2; if (y > 40) y = 3; (mul, le, bt) at
; the start of the code, then x = x - 300; if (x < 0) x = x + 1000; (sub,
; lt, bf) after it.
push.v self.y
push.i 2
mul.i.v
pop.v.v self.y
push.v self.y
push.i 40
set.i.v le
bt y_done
push.i 3
pop.v.i self.y
y_done:
push.v self.x
push.i 300
sub.i.v
pop.v.v self.x
push.v self.x
push.i 0
set.i.v lt
bf x_done
push.v self.x
push.i 1000
add.i.v
pop.v.v self.x
x_done:
