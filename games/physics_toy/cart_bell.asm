; The cart passes the bell, a sensor: one event when the touch begins, at
; every pass, and no contact points (a sensor's touch has none).
;   global.events += 1; global.rings += 1; audio_play_sound(snd_ding, 2, false)
;   report("ding " + string(global.rings), ": the cart passes the bell at " + xy(x, y) + ", "
;       + string(phy_collision_points) + " contact points")
push.v global.events
push.i 1
add.i.v
pop.v.v global.events
push.v global.rings
push.i 1
add.i.v
pop.v.v global.rings
push.i 0
conv.i.v
push.i 2
conv.i.v
push.i 2          ; snd_ding
conv.i.v
call.i audio_play_sound, 3
popz.v
push.s ": the cart passes the bell at "
conv.s.v
push.v self.y
push.v self.x
call.i xy, 2
add.v.v
push.s ", "
conv.s.v
add.v.v
push.v self.phy_collision_points
call.i string, 1
add.v.v
push.s " contact points"
conv.s.v
add.v.v
push.s "ding "
conv.s.v
push.v global.rings
call.i string, 1
add.v.v
call.i report, 2
popz.v
