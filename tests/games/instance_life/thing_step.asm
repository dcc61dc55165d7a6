; In the second frame the thing turns into obj_other, with events.
push.v global.frames
push.i 2
set.i.v eq
bf done
push.i 1
conv.i.v
push.i 2
conv.i.v
call.i instance_change, 2
popz.v
done:
