; The step pass walks obj_ctrl first. Frame 1: the five leaves get obj_base
; as their parent, and with it its step event, while the pass runs: the step
; list grows past its room and moves; the pass goes on over the objects it
; began with. Frame 2: every leaf runs the inherited step. Frame 3 ends the
; game.
; global.frame += 1
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
; show_debug_message("frame " + string(global.frame))
push.s "frame "
conv.s.v
push.v global.frame
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; if (global.frame == 3) { game_end(); exit }
; (the events after a game_end in its pass do not run)
push.v global.frame
push.i 3
set.i.v eq
bf first
call.i game_end, 0
popz.v
exit.i
first:
; if (global.frame == 1) object_set_parent(obj_leafN, obj_base) for N = 1 .. 5
push.v global.frame
push.i 1
set.i.v eq
bf done
push.i 1
conv.i.v
push.i 2
conv.i.v
call.i object_set_parent, 2
popz.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i object_set_parent, 2
popz.v
push.i 1
conv.i.v
push.i 4
conv.i.v
call.i object_set_parent, 2
popz.v
push.i 1
conv.i.v
push.i 5
conv.i.v
call.i object_set_parent, 2
popz.v
push.i 1
conv.i.v
push.i 6
conv.i.v
call.i object_set_parent, 2
popz.v
done:
