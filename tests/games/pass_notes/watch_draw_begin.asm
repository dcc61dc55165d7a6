; Changes made between the step and the room draw, whose queues are applied
; only after the draw: frame 4 reactivates the sprite instance, frame 6
; changes ghost b into a painter.
push.v global.frames
push.i 4
set.i.v eq
bf not4
push.i 3
conv.i.v
call.i instance_activate_object, 1
popz.v
not4:
push.v global.frames
push.i 6
set.i.v eq
bf not6
push.i 2
pushenv done6
body6:
push.i 0
conv.i.v
push.i 4
conv.i.v
call.i instance_change, 2
popz.v
done6:
popenv body6
not6:
