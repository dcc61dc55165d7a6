; A bullet is spent once it leaves the view.
;   if (x < global.cam_x - 8 || x > global.cam_x + 488 || y < global.cam_y - 8 || y > global.cam_y + 278)
push.v self.x
push.v global.cam_x
push.i 8
sub.i.v
set.v.v lt
bf orno7
b or6
orno7:
push.v self.x
push.v global.cam_x
push.i 488
add.i.v
set.v.v gt
bf orno5
or6:
b or4
orno5:
push.v self.y
push.v global.cam_y
push.i 8
sub.i.v
set.v.v lt
bf orno3
or4:
b or2
orno3:
push.v self.y
push.v global.cam_y
push.i 278
add.i.v
set.v.v gt
bf else1
or2:
;       instance_destroy()
call.i instance_destroy, 0
popz.v
else1:
