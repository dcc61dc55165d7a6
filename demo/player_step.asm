; The arrow keys move the player three pixels a frame; the trail's emitter
; follows it.
;   x += (keyboard_check(vk_right) - keyboard_check(vk_left)) * 3
push.i 39
conv.i.v
call.i keyboard_check, 1
push.i 37
conv.i.v
call.i keyboard_check, 1
sub.v.v
push.i 3
mul.i.v
push.v self.x
add.v.v
pop.v.v self.x
;   y += (keyboard_check(vk_down) - keyboard_check(vk_up)) * 3
push.i 40
conv.i.v
call.i keyboard_check, 1
push.i 38
conv.i.v
call.i keyboard_check, 1
sub.v.v
push.i 3
mul.i.v
push.v self.y
add.v.v
pop.v.v self.y
;   part_emitter_region(global.ps, global.em, x - 6, x + 6, y - 6, y + 6, ps_shape_ellipse, ps_distr_linear)
push.i 0
conv.i.v
push.i 1
conv.i.v
push.v self.y
push.i 6
add.i.v
push.v self.y
push.i 6
sub.i.v
push.v self.x
push.i 6
add.i.v
push.v self.x
push.i 6
sub.i.v
push.v global.em
push.v global.ps
call.i part_emitter_region, 8
popz.v
;   if (global.frames <= 180 && global.frames mod 30 == 0)
;       show_debug_message("demo: frame " + string(global.frames) + " player " + string(x) + "," + string(y)
;           + " particles " + string(part_particles_count(global.ps)))
push.v global.frames
push.i 180
set.i.v le
bf done
push.v global.frames
push.i 30
mod.i.v
push.i 0
set.i.v eq
bf done
push.s "demo: frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " player "
conv.s.v
add.v.v
push.v self.x
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v self.y
call.i string, 1
add.v.v
push.s " particles "
conv.s.v
add.v.v
push.v global.ps
call.i part_particles_count, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
