; The player touches a coin (the coin's mask is precise): one more, a
; sparkle where it was, and the coin is gone.
;   add_coin(other.x, other.y)
push.v other.y
push.v other.x
call.i add_coin, 2
popz.v
;   report("coin " + string(global.coins) + " at " + xy(other.x, other.y), "")
push.s ""
conv.s.v
push.s "coin "
conv.s.v
push.v global.coins
call.i string, 1
add.v.v
push.s " at "
conv.s.v
add.v.v
push.v other.y
push.v other.x
call.i xy, 2
add.v.v
call.i report, 2
popz.v
;   with (other) instance_destroy()
push.i -2
pushenv gone
coin:
call.i instance_destroy, 0
popz.v
gone:
popenv coin
