; Every frame after the first runs these step events through the event
; entry that keeps its context between runs. x = x + 1 and the step says x;
; at x 2 the walker makes a watcher (whose create event runs nested inside
; this run) and leaves with exit; at x 4 (the second walker, in the third
; frame) it raises an error nobody catches, which ends the game.
push.v self.x
push.i 1
add.i.v
pop.v.v self.x
push.s "walker "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.x
push.i 2
set.i.v eq
bf not2
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i instance_create_depth, 4
popz.v
exit.i
not2:
push.s "walker goes on"
conv.s.v
call.i show_debug_message, 1
popz.v
push.v self.x
push.i 4
set.i.v eq
bf done
push.s "not a number"
conv.s.v
call.i real, 1
popz.v
done:
