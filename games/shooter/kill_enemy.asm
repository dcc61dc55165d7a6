; kill_enemy(points), run by the enemy: the points with a popup, a burst,
; and the enemy is gone.
;   score += argument0
push.v builtin.score
push.v builtin.argument0
add.v.v
pop.v.v builtin.score
;   if (argument0 > 0)
push.v builtin.argument0
push.i 0
set.i.v gt
bf else1
;       global.kills += 1
push.v global.kills
push.i 1
add.i.v
pop.v.v global.kills
;       array_push(global.popups, new Popup(x, y - 8, "+" + string(argument0)))
push.s "+"
conv.s.v
push.v builtin.argument0
call.i string, 1
add.v.v
push.v self.y
push.i 8
sub.i.v
push.v self.x
push.i 100003          ; Popup
conv.i.v
call.i @@NewZSLObject@@, 4
push.v global.popups
call.i array_push, 2
popz.v
else1:
;   if (!global.first_kill)
push.v global.first_kill
conv.v.b
bt else2
;       global.first_kill = true
push.i 1
pop.v.i global.first_kill
;       say("first kill", " at " + xy(x, y))
push.s " at "
conv.s.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
push.s "first kill"
conv.s.v
call.i say, 2
popz.v
else2:
;   burst(x, y)
push.v self.y
push.v self.x
call.i burst, 2
popz.v
;   instance_destroy()
call.i instance_destroy, 0
popz.v
