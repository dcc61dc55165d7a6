; Running and jumping: the keyboard (arrows, Space) or the first gamepad
; (left stick, A), tile collisions across and up and down, one-way
; platforms to stand on, coin blocks hit from below, spikes (precise masks)
; and the fall out of the level, and the sprite for what the player does.
; The mask is 12 x 16 pixels: x - 6 .. x + 5 across, y - 16 .. y - 1 down.
;   if (global.paused) exit
push.v global.paused
conv.v.b
bf play
exit.i
play:
;   var move = keyboard_check(vk_right) - keyboard_check(vk_left); var jump = keyboard_check_pressed(vk_space)
push.i 39
conv.i.v
call.i keyboard_check, 1
push.i 37
conv.i.v
call.i keyboard_check, 1
sub.v.v
pop.v.v local.move
push.i 32
conv.i.v
call.i keyboard_check_pressed, 1
pop.v.v local.jump
;   if (gamepad_is_connected(0)) {
;       var ax = gamepad_axis_value(0, gp_axislh); if (abs(ax) > 0.3) move = sign(ax)
;       if (gamepad_button_check_pressed(0, gp_face1) && !global.menu_input) jump = true }
push.i 0
conv.i.v
call.i gamepad_is_connected, 1
conv.v.b
bf across
push.i.w 32785
conv.i.v
push.i 0
conv.i.v
call.i gamepad_axis_value, 2
pop.v.v local.ax
push.v local.ax
call.i abs, 1
push.d 0.3
set.d.v gt
bf pad_jump
push.v local.ax
call.i sign, 1
pop.v.v local.move
pad_jump:
push.i.w 32769
conv.i.v
push.i 0
conv.i.v
call.i gamepad_button_check_pressed, 2
conv.v.b
bf across
push.v global.menu_input
conv.v.b
bt across
push.i 1
pop.v.i local.jump
;   hsp = move * 3
;   if (hsp != 0) {
;       image_xscale = sign(hsp)
;       if (box_solid(x - 6 + hsp, y - 16, x + 5 + hsp, y - 1)) {
;           if (hsp > 0) x = floor((x + 5 + hsp) / 16) * 16 - 6 else x = floor((x - 6 + hsp) / 16) * 16 + 22
;       } else x += hsp
;       x = clamp(x, 8, room_width - 8) }
across:
push.v local.move
push.i 3
mul.i.v
pop.v.v self.hsp
push.v self.hsp
push.i 0
set.i.v ne
bf standing
push.v self.hsp
call.i sign, 1
pop.v.v self.image_xscale
push.v self.y
push.i 1
sub.i.v
push.v self.x
push.i 5
add.i.v
push.v self.hsp
add.v.v
push.v self.y
push.i 16
sub.i.v
push.v self.x
push.i 6
sub.i.v
push.v self.hsp
add.v.v
call.i box_solid, 4
conv.v.b
bf free_across
push.v self.hsp
push.i 0
set.i.v gt
bf wall_left
push.v self.x
push.i 5
add.i.v
push.v self.hsp
add.v.v
push.i 16
div.i.v
call.i floor, 1
push.i 16
mul.i.v
push.i 6
sub.i.v
pop.v.v self.x
b clamp_x
wall_left:
push.v self.x
push.i 6
sub.i.v
push.v self.hsp
add.v.v
push.i 16
div.i.v
call.i floor, 1
push.i 16
mul.i.v
push.i 22
add.i.v
pop.v.v self.x
b clamp_x
free_across:
push.v self.x
push.v self.hsp
add.v.v
pop.v.v self.x
clamp_x:
push.v builtin.room_width
push.i 8
sub.i.v
push.i 8
conv.i.v
push.v self.x
call.i clamp, 3
pop.v.v self.x
;   riding = noone
;   if (vsp >= 0) { var p = instance_place(x, y + 1, obj_platform); if (p != noone && y <= p.y + 1) riding = p }
standing:
push.i -4
pop.v.i self.riding
push.v self.vsp
push.i 0
set.i.v ge
bf on_ground
push.i 5          ; obj_platform
conv.i.v
push.v self.y
push.i 1
add.i.v
push.v self.x
call.i instance_place, 3
pop.v.v local.p
push.v local.p
push.i -4
set.i.v ne
bf on_ground
push.v self.y
push.v local.p
push.v stacktop.y
push.i 1
add.i.v
set.v.v le
bf on_ground
push.v local.p
pop.v.v self.riding
;   var ground = riding != noone || box_solid(x - 6, y, x + 5, y)
on_ground:
push.i 1
pop.v.i local.ground
push.v self.riding
push.i -4
set.i.v ne
bt grounded
push.v self.y
push.v self.x
push.i 5
add.i.v
push.v self.y
push.v self.x
push.i 6
sub.i.v
call.i box_solid, 4
pop.v.v local.ground
;   if (ground) {
;       vsp = 0
;       if (jump) { vsp = -7; riding = noone; jumps += 1; audio_play_sound(snd_jump, 5, false)
;           report("jump " + string(jumps) + " from " + xy(x, y), "") }
;   } else vsp = min(vsp + 0.4, 7)
grounded:
push.v local.ground
conv.v.b
bf falling
push.i 0
pop.v.i self.vsp
push.v local.jump
conv.v.b
bf vertical
push.i -7
pop.v.i self.vsp
push.i -4
pop.v.i self.riding
push.v self.jumps
push.i 1
add.i.v
pop.v.v self.jumps
push.i 0
conv.i.v
push.i 5
conv.i.v
push.i 0          ; snd_jump
conv.i.v
call.i audio_play_sound, 3
popz.v
push.s ""
conv.s.v
push.s "jump "
conv.s.v
push.v self.jumps
call.i string, 1
add.v.v
push.s " from "
conv.s.v
add.v.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
call.i report, 2
popz.v
b vertical
falling:
push.i 7
conv.i.v
push.v self.vsp
push.d 0.4
add.d.v
call.i min, 2
pop.v.v self.vsp
;   if (vsp != 0) {
;       var top = y - 16 + vsp, blocked = box_solid(x - 6, top, x + 5, y - 1 + vsp)
;       if (vsp > 0) {
;           if (blocked) { y = floor((y - 1 + vsp) / 16) * 16; vsp = 0 }
;           else { var p = instance_place(x, y + vsp, obj_platform)
;               if (p != noone && y <= p.y) { y = p.y; vsp = 0; riding = p } else y += vsp }
;       } else if (blocked) {
;           if (!hit_block(x - 6, top)) hit_block(x + 5, top)
;           y = floor(top / 16) * 16 + 32; vsp = 0
;       } else y += vsp }
vertical:
push.v self.vsp
push.i 0
set.i.v ne
bf hazards
push.v self.y
push.i 16
sub.i.v
push.v self.vsp
add.v.v
pop.v.v local.top
push.v self.y
push.i 1
sub.i.v
push.v self.vsp
add.v.v
push.v self.x
push.i 5
add.i.v
push.v local.top
push.v self.x
push.i 6
sub.i.v
call.i box_solid, 4
pop.v.v local.blocked
push.v self.vsp
push.i 0
set.i.v gt
bf rising
push.v local.blocked
conv.v.b
bf onto_platform
push.v self.y
push.i 1
sub.i.v
push.v self.vsp
add.v.v
push.i 16
div.i.v
call.i floor, 1
push.i 16
mul.i.v
pop.v.v self.y
push.i 0
pop.v.i self.vsp
b hazards
onto_platform:
push.i 5          ; obj_platform
conv.i.v
push.v self.y
push.v self.vsp
add.v.v
push.v self.x
call.i instance_place, 3
pop.v.v local.p
push.v local.p
push.i -4
set.i.v ne
bf drop
push.v self.y
push.v local.p
push.v stacktop.y
set.v.v le
bf drop
push.v local.p
push.v stacktop.y
pop.v.v self.y
push.i 0
pop.v.i self.vsp
push.v local.p
pop.v.v self.riding
b hazards
rising:
push.v local.blocked
conv.v.b
bf drop
push.v local.top
push.v self.x
push.i 6
sub.i.v
call.i hit_block, 2
conv.v.b
bt bumped
push.v local.top
push.v self.x
push.i 5
add.i.v
call.i hit_block, 2
popz.v
bumped:
push.v local.top
push.i 16
div.i.v
call.i floor, 1
push.i 16
mul.i.v
push.i 32
add.i.v
pop.v.v self.y
push.i 0
pop.v.i self.vsp
b hazards
drop:
push.v self.y
push.v self.vsp
add.v.v
pop.v.v self.y
;   if (place_meeting(x, y, obj_spike) || y > room_height + 32) player_hurt()
hazards:
push.i 4          ; obj_spike
conv.i.v
push.v self.y
push.v self.x
call.i place_meeting, 3
conv.v.b
bt hurt
push.v self.y
push.v builtin.room_height
push.i 32
add.i.v
set.v.v gt
bf shave
hurt:
call.i player_hurt, 0
popz.v
b looks
;   else if (collision_rectangle(x - 6, y - 16, x + 5, y - 1, obj_spike, false, true) != noone)
;       report("close shave at " + xy(x, y), "")   (the boxes meet, the spike's pixels do not)
shave:
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 4          ; obj_spike
conv.i.v
push.v self.y
push.i 1
sub.i.v
push.v self.x
push.i 5
add.i.v
push.v self.y
push.i 16
sub.i.v
push.v self.x
push.i 6
sub.i.v
call.i collision_rectangle, 7
push.i -4
set.i.v ne
bf looks
push.s ""
conv.s.v
push.s "close shave at "
conv.s.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
call.i report, 2
popz.v
;   sprite_index = !ground ? spr_player_jump : (hsp != 0 ? spr_player_run : spr_player_idle)
looks:
push.v local.ground
conv.v.b
bt on_feet
push.i 2          ; spr_player_jump
pop.v.i self.sprite_index
exit.i
on_feet:
push.v self.hsp
push.i 0
set.i.v ne
bf idle
push.i 1          ; spr_player_run
pop.v.i self.sprite_index
exit.i
idle:
push.i 0          ; spr_player_idle
pop.v.i self.sprite_index
