; A crate or a ball touches something solid (argument0 names it). Every
; collision event counts; a touch that begins at speed (the body was not
; touching in the frame before, and moved fast in the step) is a thud for a
; crate and a clack for a ball, with its sound and the contact point.
;   global.events += 1
push.v global.events
push.i 1
add.i.v
pop.v.v global.events
;   if (last_touch < global.frame - 1 && speed_before > 1.5) {
push.v self.last_touch
push.v global.frame
push.i 1
sub.i.v
set.v.v lt
bf touched
push.v self.speed_before
push.d 1.5
set.d.v gt
bf touched
; The crate's or the ball's own count and sound.
;       var what, who
;       if (object_index == obj_crate) {
;           global.thuds += 1; audio_play_sound(snd_thud, 1, false); what = "thud " + string(global.thuds); who = "a crate"
;       } else {
;           global.clacks += 1; audio_play_sound(snd_clack, 1, false); what = "clack " + string(global.clacks); who = "a ball" }
push.v self.object_index
push.i 3          ; obj_crate
set.i.v eq
bf ball
push.v global.thuds
push.i 1
add.i.v
pop.v.v global.thuds
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 0          ; snd_thud
conv.i.v
call.i audio_play_sound, 3
popz.v
push.s "thud "
conv.s.v
push.v global.thuds
call.i string, 1
add.v.v
pop.v.v local.what
push.s "a crate"
pop.v.s local.who
b tell
ball:
push.v global.clacks
push.i 1
add.i.v
pop.v.v global.clacks
push.i 0
conv.i.v
push.i 1
conv.i.v
push.i 1          ; snd_clack
conv.i.v
call.i audio_play_sound, 3
popz.v
push.s "clack "
conv.s.v
push.v global.clacks
call.i string, 1
add.v.v
pop.v.v local.what
push.s "a ball"
pop.v.s local.who
;       report(what, ": " + who + " hits " + argument0 + " at " + xy(phy_collision_x[0], phy_collision_y[0])
;           + ", " + string(phy_collision_points) + " points") }
tell:
push.s ": "
conv.s.v
push.v local.who
add.v.v
push.s " hits "
conv.s.v
add.v.v
push.v builtin.argument0
add.v.v
push.s " at "
conv.s.v
add.v.v
push.i 0
push.v self.phy_collision_y[]
push.i 0
push.v self.phy_collision_x[]
call.i xy, 2
add.v.v
push.s ", "
conv.s.v
add.v.v
push.v self.phy_collision_points
call.i string, 1
add.v.v
push.s " points"
conv.s.v
add.v.v
push.v local.what
call.i report, 2
popz.v
;   last_touch = global.frame
touched:
push.v global.frame
pop.v.v self.last_touch
