; Every frame: a wave of enemies every fifth frame, the enemy shots and the
; score popups (structs that step themselves: the shots' list is made anew
; of those still going, spent popups are deleted from theirs), the shots
; that reach the ship, the report every second, the pictures and the end;
; after the round Enter plays another and Escape ends the game.
;   var f = global.frame
push.v global.frame
pop.v.v local.f
;   if (!global.over)
push.v global.over
conv.v.b
bt else1
;       if (f mod 5 == 0 && global.spawned - global.gone < 400)
push.v local.f
push.i 5
mod.i.v
push.i 0
set.i.v eq
bf else2
push.v global.spawned
push.v global.gone
sub.v.v
push.i 400
set.i.v lt
bf else2
;           spawn_wave()
call.i spawn_wave, 0
popz.v
else2:
;       if (f >= global.round_frames || lives <= 0)
push.v local.f
push.v global.round_frames
set.v.v ge
bf orno5
b or4
orno5:
push.v builtin.lives
push.i 0
set.i.v le
bf else3
or4:
;           game_over()
call.i game_over, 0
popz.v
else3:
else1:
;   global.shots = step_all(global.shots)
push.v global.shots
call.i step_all, 1
pop.v.v global.shots
;   for (var i = array_length(global.popups) - 1; i >= 0; i--)
push.v global.popups
call.i array_length, 1
push.i 1
sub.i.v
pop.v.v local.i
for6:
push.v local.i
push.i 0
set.i.v ge
bf done8
;       if (!global.popups[i].step())
push.v local.i
conv.v.i
push.v global.popups[]
dup.v 0
push.v stacktop.step
call.v 0
conv.v.b
bt else9
;           array_delete(global.popups, i, 1)
push.i 1
conv.i.v
push.v local.i
push.v global.popups
call.i array_delete, 3
popz.v
else9:
next7:
push.v local.i
push.i 1
sub.i.v
pop.v.v local.i
b for6
done8:
;   var ship = global.ship
push.v global.ship
pop.v.v local.ship
;   if (!global.over && ship.safe <= 0)
push.v global.over
conv.v.b
bt else10
push.v local.ship
push.v stacktop.safe
push.i 0
set.i.v le
bf else10
;       for (var i = 0; i < array_length(global.shots); i++)
push.i 0
pop.v.i local.i
for11:
push.v local.i
push.v global.shots
call.i array_length, 1
set.v.v lt
bf done13
;           var s = global.shots[i]
push.v local.i
conv.v.i
push.v global.shots[]
pop.v.v local.s
;           if (s.hits(ship.x, ship.y))
push.v local.ship
push.v stacktop.y
push.v local.ship
push.v stacktop.x
push.v local.s
push.v local.s
push.v stacktop.hits
call.v 2
conv.v.b
bf else14
;               s.life = 0
push.i 0
conv.i.v
push.v local.s
pop.v.v stacktop.life
;               ship_hit("a shot")
push.s "a shot"
conv.s.v
call.i ship_hit, 1
popz.v
;               break
b done13
else14:
next12:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for11
done13:
else10:
;   var c = global.clock
push.v global.clock
pop.v.v local.c
;   if (c mod 60 == 0)
push.v local.c
push.i 60
mod.i.v
push.i 0
set.i.v eq
bf else15
;       report()
call.i report, 0
popz.v
else15:
;   if (c == global.shot1)
push.v local.c
push.v global.shot1
set.v.v eq
bf else16
;       screen_save("shooter1.png")
push.s "shooter1.png"
conv.s.v
call.i screen_save, 1
popz.v
else16:
;   if (c == global.shot2)
push.v local.c
push.v global.shot2
set.v.v eq
bf else17
;       screen_save("shooter2.png")
push.s "shooter2.png"
conv.s.v
call.i screen_save, 1
popz.v
else17:
;   if (c == global.shot3)
push.v local.c
push.v global.shot3
set.v.v eq
bf else18
;       screen_save("shooter3.png")
push.s "shooter3.png"
conv.s.v
call.i screen_save, 1
popz.v
else18:
;   if (global.over && keyboard_check_pressed(vk_enter))
push.v global.over
conv.v.b
bf else19
push.i 13          ; vk_enter
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else19
;       say("a new round", "")
push.s ""
conv.s.v
push.s "a new round"
conv.s.v
call.i say, 2
popz.v
;       room_restart()
call.i room_restart, 0
popz.v
else19:
;   if (global.over && keyboard_check_pressed(vk_escape))
push.v global.over
conv.v.b
bf else20
push.i 27          ; vk_escape
conv.i.v
call.i keyboard_check_pressed, 1
conv.v.b
bf else20
;       say("the player leaves", "")
push.s ""
conv.s.v
push.s "the player leaves"
conv.s.v
call.i say, 2
popz.v
;       game_end()
call.i game_end, 0
popz.v
else20:
;   if (c == global.end_frame)
push.v local.c
push.v global.end_frame
set.v.v eq
bf else21
;       say("the end", ": " + tally() + ", " + string(global.spawned) + " enemies made and " + string(global.gone) + " gone, " + string(global.fired) + " bullets and " + string(global.shots_fired) + " shots fired (the last of them shot " + string(global.last_shot.number) + "), " + string(global.kills * 100 / global.fired) + " kills a hundred bullets")
push.s ": "
conv.s.v
call.i tally, 0
add.v.v
push.s ", "
conv.s.v
add.v.v
push.v global.spawned
call.i string, 1
add.v.v
push.s " enemies made and "
conv.s.v
add.v.v
push.v global.gone
call.i string, 1
add.v.v
push.s " gone, "
conv.s.v
add.v.v
push.v global.fired
call.i string, 1
add.v.v
push.s " bullets and "
conv.s.v
add.v.v
push.v global.shots_fired
call.i string, 1
add.v.v
push.s " shots fired (the last of them shot "
conv.s.v
add.v.v
push.v global.last_shot
push.v stacktop.number
call.i string, 1
add.v.v
push.s "), "
conv.s.v
add.v.v
push.v global.kills
push.i 100
mul.i.v
push.v global.fired
div.v.v
call.i string, 1
add.v.v
push.s " kills a hundred bullets"
conv.s.v
add.v.v
push.s "the end"
conv.s.v
call.i say, 2
popz.v
;       game_end()
call.i game_end, 0
popz.v
else21:
