; The first touch of the floor only.
push.v self.landed
push.i 0
set.i.v eq
bf done
push.i 1
pop.v.i self.landed
push.s "box lands frame "
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
