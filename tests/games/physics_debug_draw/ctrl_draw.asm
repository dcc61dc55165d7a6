; The oriented-box and core-shape flags draw nothing; shapes and joints do.
push.i 16777215
conv.i.v
call.i draw_set_colour, 1
popz.v
push.i 16
conv.i.v
call.i physics_world_draw_debug, 1
popz.v
push.i 32
conv.i.v
call.i physics_world_draw_debug, 1
popz.v
push.i 3
conv.i.v
call.i physics_world_draw_debug, 1
popz.v
