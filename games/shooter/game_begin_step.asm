; Every frame the clock and the round's frame count, then, while the round
; lasts, the culling: everything but this controller is deactivated, and
; what lies in the view or within 64 pixels of it comes back, and so does
; the ship (always).
;   global.clock += 1
push.v global.clock
push.i 1
add.i.v
pop.v.v global.clock
;   global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       exit
exit.i
else1:
;   instance_deactivate_all(true)
push.i 1
conv.i.v
call.i instance_deactivate_all, 1
popz.v
;   instance_activate_region(global.cam_x - 64, global.cam_y - 64, 608, 398, true)
push.i 1
conv.i.v
push.i 398
conv.i.v
push.i 608
conv.i.v
push.v global.cam_y
push.i 64
sub.i.v
push.v global.cam_x
push.i 64
sub.i.v
call.i instance_activate_region, 5
popz.v
;   instance_activate_object(obj_ship)
push.i 1          ; obj_ship
conv.i.v
call.i instance_activate_object, 1
popz.v
