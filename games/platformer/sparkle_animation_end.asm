; A sparkle plays its four frames once: at the animation's end it is gone.
;   instance_destroy()
call.i instance_destroy, 0
popz.v
