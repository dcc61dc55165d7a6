; The heads-up display: the room, its world's particles, the sounds heard;
; DEBUG while the debug drawing is on.
;   draw_set_font(-1); draw_set_halign(fa_left); draw_set_colour(c_white)
push.i -1
conv.i.v
call.i draw_set_font, 1
popz.v
push.i 0
conv.i.v
call.i draw_set_halign, 1
popz.v
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
;   draw_text(22, 4, (room == rm_lab ? "LAB" : "RAMP") + "  PARTICLES " + string(physics_particle_count()))
push.v builtin.room
push.i 0          ; rm_lab
set.i.v eq
bf ramp
push.s "LAB"
conv.s.v
b named
ramp:
push.s "RAMP"
conv.s.v
named:
push.s "  PARTICLES "
conv.s.v
add.v.v
call.i physics_particle_count, 0
call.i string, 1
add.v.v
push.i 4
conv.i.v
push.i 22
conv.i.v
call.i draw_text, 3
popz.v
;   draw_text(22, 20, "THUDS " + string(global.thuds) + "  CLACKS " + string(global.clacks) + "  RINGS " + string(global.rings))
push.s "THUDS "
conv.s.v
push.v global.thuds
call.i string, 1
add.v.v
push.s "  CLACKS "
conv.s.v
add.v.v
push.v global.clacks
call.i string, 1
add.v.v
push.s "  RINGS "
conv.s.v
add.v.v
push.v global.rings
call.i string, 1
add.v.v
push.i 20
conv.i.v
push.i 22
conv.i.v
call.i draw_text, 3
popz.v
;   if (global.debug) { draw_set_colour(c_yellow); draw_text(400, 4, "DEBUG"); draw_set_colour(c_white) }
push.v global.debug
conv.v.b
bf done
push.i.w 65535
conv.i.v
call.i draw_set_colour, 1
popz.v
push.s "DEBUG"
conv.s.v
push.i 4
conv.i.v
push.i 400
conv.i.v
call.i draw_text, 3
popz.v
push.i.w 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
done:
