; An enemy that reaches the ship hits it (unless the ship is still safe
; from its last hit) and goes up.
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       exit
exit.i
else1:
;   if (other.safe <= 0)
push.v other.safe
push.i 0
set.i.v le
bf else2
;       ship_hit("an enemy")
push.s "an enemy"
conv.s.v
call.i ship_hit, 1
popz.v
else2:
;   kill_enemy(0)
push.i 0
conv.i.v
call.i kill_enemy, 1
popz.v
