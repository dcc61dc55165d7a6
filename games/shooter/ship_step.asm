; The arrow keys fly the ship, Space fires a fan of seven bullets every
; third frame, B sets off the one bomb: every enemy in play (the culling
; leaves only those near the view) goes up. Sound is heard from the ship.
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       exit
exit.i
else1:
;   var dx = keyboard_check(vk_right) - keyboard_check(vk_left)
push.i 39          ; vk_right
conv.i.v
call.i keyboard_check, 1
push.i 37          ; vk_left
conv.i.v
call.i keyboard_check, 1
sub.v.v
pop.v.v local.dx
;   var dy = keyboard_check(vk_down) - keyboard_check(vk_up)
push.i 40          ; vk_down
conv.i.v
call.i keyboard_check, 1
push.i 38          ; vk_up
conv.i.v
call.i keyboard_check, 1
sub.v.v
pop.v.v local.dy
;   x = clamp(x + dx * 3, 16, room_width - 16)
push.v builtin.room_width
push.i 16
sub.i.v
push.i 16
conv.i.v
push.v self.x
push.v local.dx
push.i 3
mul.i.v
add.v.v
call.i clamp, 3
pop.v.v self.x
;   y = clamp(y + dy * 3, 16, room_height - 16)
push.v builtin.room_height
push.i 16
sub.i.v
push.i 16
conv.i.v
push.v self.y
push.v local.dy
push.i 3
mul.i.v
add.v.v
call.i clamp, 3
pop.v.v self.y
;   if (dx != 0 || dy != 0)
push.v local.dx
push.i 0
set.i.v ne
bf orno4
b or3
orno4:
push.v local.dy
push.i 0
set.i.v ne
bf else2
or3:
;       image_angle = point_direction(0, 0, dx, dy)
push.v local.dy
push.v local.dx
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i point_direction, 4
pop.v.v self.image_angle
else2:
;   if (safe > 0)
push.v self.safe
push.i 0
set.i.v gt
bf else5
;       safe -= 1
push.v self.safe
push.i 1
sub.i.v
pop.v.v self.safe
;       image_alpha = (safe div 4) mod 2 == 0 ? 1 : 0.3
push.v self.safe
push.i 4
rem.i.v
push.i 2
mod.i.v
push.i 0
set.i.v eq
bf else6
push.i 1
conv.i.v
b then7
else6:
push.d 0.3
conv.d.v
then7:
pop.v.v self.image_alpha
b endif8
else5:
;   else
;       image_alpha = 1
push.i 1
pop.v.i self.image_alpha
endif8:
;   cooldown -= 1
push.v self.cooldown
push.i 1
sub.i.v
pop.v.v self.cooldown
;   if (keyboard_check(vk_space) && cooldown <= 0)
push.i 32          ; vk_space
conv.i.v
call.i keyboard_check, 1
conv.v.b
bf else9
push.v self.cooldown
push.i 0
set.i.v le
bf else9
;       cooldown = 3
push.i 3
pop.v.i self.cooldown
;       for (var i = -3; i <= 3; i++)
push.i -3
pop.v.i local.i
for10:
push.v local.i
push.i 3
set.i.v le
bf done12
;           var b = instance_create_depth(x, y, -5, obj_bullet)
push.i 3          ; obj_bullet
conv.i.v
push.i -5
conv.i.v
push.v self.y
push.v self.x
call.i instance_create_depth, 4
pop.v.v local.b
;           b.direction = image_angle + i * 6
push.v self.image_angle
push.v local.i
push.i 6
mul.i.v
add.v.v
push.v local.b
pop.v.v stacktop.direction
;           b.image_angle = b.direction
push.v local.b
push.v stacktop.direction
push.v local.b
pop.v.v stacktop.image_angle
;           b.speed = 9
push.i 9
conv.i.v
push.v local.b
pop.v.v stacktop.speed
next11:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for10
done12:
;       global.fired += 7
push.v global.fired
push.i 7
add.i.v
pop.v.v global.fired
else9:
;   if (keyboard_check_pressed(ord("B")) && global.bombs > 0)
push.s "B"
conv.s.v
call.i ord, 1
call.i keyboard_check_pressed, 1
conv.v.b
bf else13
push.v global.bombs
push.i 0
set.i.v gt
bf else13
;       global.bombs -= 1
push.v global.bombs
push.i 1
sub.i.v
pop.v.v global.bombs
;       var n = instance_number(obj_enemy)
push.i 2          ; obj_enemy
conv.i.v
call.i instance_number, 1
pop.v.v local.n
;       with (obj_enemy)
push.i 2          ; obj_enemy
pushenv wend14
with15:
;           kill_enemy(5)
push.i 5
conv.i.v
call.i kill_enemy, 1
popz.v
wend14:
popenv with15
;       global.shake = 20
push.i 20
pop.v.i global.shake
;       say("bomb", ": " + string(n) + " enemies in play go up")
push.s ": "
conv.s.v
push.v local.n
call.i string, 1
add.v.v
push.s " enemies in play go up"
conv.s.v
add.v.v
push.s "bomb"
conv.s.v
call.i say, 2
popz.v
else13:
;   audio_listener_position(x, y, 0)
push.i 0
conv.i.v
push.v self.y
push.v self.x
call.i audio_listener_position, 3
popz.v
