; The lab's rod and rope (the joints have no pictures of their own) and its
; water, each particle a drop tinted with its own colour.
;   draw_set_colour(make_colour_rgb(150, 150, 160)); draw_line(inst_pivot.x, inst_pivot.y, inst_bob.x, inst_bob.y)
push.i.w 10524310
conv.i.v
call.i draw_set_colour, 1
popz.v
push.v 100021.y   ; inst_bob
push.v 100021.x
push.v 100020.y   ; inst_pivot
push.v 100020.x
call.i draw_line, 4
popz.v
;   draw_set_colour(make_colour_rgb(200, 170, 110)); draw_line(inst_hook.x, inst_hook.y, inst_weight.x, inst_weight.y)
push.i.w 7252680
conv.i.v
call.i draw_set_colour, 1
popz.v
push.v 100028.y   ; inst_weight
push.v 100028.x
push.v 100027.y   ; inst_hook
push.v 100027.x
call.i draw_line, 4
popz.v
;   draw_set_colour(c_white); physics_particle_draw(0, 0, spr_drop, 0)
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 0
conv.i.v
push.i 9          ; spr_drop
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i physics_particle_draw, 4
popz.v
