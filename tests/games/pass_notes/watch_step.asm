; The changes made in the step, by frame: 0 deactivates the mover (it keeps
; its speed) and the sprite instance, so that from frame 1 no active
; instance moves or draws anything; 2 gives ghost a a sprite, 3 takes it
; back and reactivates the mover; 5 deactivates the sprite instance again
; (frame 4 reactivated it); 7 destroys what ghost b became; 8 creates a
; painter, drawn at its first frame and at the next (where the instance
; lists alone tell that an object with a draw event has an instance).
push.v global.frames
push.i 0
set.i.v eq
bf not0
push.i 5
conv.i.v
call.i instance_deactivate_object, 1
popz.v
push.i 3
conv.i.v
call.i instance_deactivate_object, 1
popz.v
not0:
push.v global.frames
push.i 2
set.i.v eq
bf not2
push.i 1
pushenv done2
body2:
push.i 0
pop.v.i self.sprite_index
done2:
popenv body2
not2:
push.v global.frames
push.i 3
set.i.v eq
bf not3
push.i 1
pushenv done3
body3:
push.i -1
pop.v.i self.sprite_index
done3:
popenv body3
push.i 5
conv.i.v
call.i instance_activate_object, 1
popz.v
not3:
push.v global.frames
push.i 5
set.i.v eq
bf not5
push.i 3
conv.i.v
call.i instance_deactivate_object, 1
popz.v
not5:
push.v global.frames
push.i 7
set.i.v eq
bf not7
push.i 4
pushenv done7
body7:
call.i instance_destroy, 0
popz.v
done7:
popenv body7
not7:
push.v global.frames
push.i 8
set.i.v eq
bf not8
push.i 4
conv.i.v
push.i 0
conv.i.v
push.i 8
conv.i.v
push.i 56
conv.i.v
call.i instance_create_depth, 4
popz.v
not8:
