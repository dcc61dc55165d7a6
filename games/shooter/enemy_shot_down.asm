; A bullet hits: it is spent, and the second hit destroys the enemy.
;   with (other)
push.i -2
pushenv wend1
with2:
;       instance_destroy()
call.i instance_destroy, 0
popz.v
wend1:
popenv with2
;   hp -= 1
push.v self.hp
push.i 1
sub.i.v
pop.v.v self.hp
;   if (hp <= 0)
push.v self.hp
push.i 0
set.i.v le
bf else3
;       kill_enemy(10)
push.i 10
conv.i.v
call.i kill_enemy, 1
popz.v
else3:
