; A bullet is spent once it leaves the view (as the camera shows it, shake
; and all).
;   var cam = view_camera[0]
push.i 0
push.v builtin.view_camera[]
pop.v.v local.cam
;   var left = camera_get_view_x(cam)
push.v local.cam
call.i camera_get_view_x, 1
pop.v.v local.left
;   var top = camera_get_view_y(cam)
push.v local.cam
call.i camera_get_view_y, 1
pop.v.v local.top
;   if (x < left - 8 || x > left + camera_get_view_width(cam) + 8 || y < top - 8 || y > top + camera_get_view_height(cam) + 8)
push.v self.x
push.v local.left
push.i 8
sub.i.v
set.v.v lt
bf orno7
b or6
orno7:
push.v self.x
push.v local.left
push.v local.cam
call.i camera_get_view_width, 1
add.v.v
push.i 8
add.i.v
set.v.v gt
bf orno5
or6:
b or4
orno5:
push.v self.y
push.v local.top
push.i 8
sub.i.v
set.v.v lt
bf orno3
or4:
b or2
orno3:
push.v self.y
push.v local.top
push.v local.cam
call.i camera_get_view_height, 1
add.v.v
push.i 8
add.i.v
set.v.v gt
bf else1
or2:
;       instance_destroy()
call.i instance_destroy, 0
popz.v
else1:
