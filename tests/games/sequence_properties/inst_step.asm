; The sequence's step override: self is the playing instance. On the first
; frame it reads its element and the group's node, moves its node and sends
; its head back past the start.
push.v global.frames
push.i 0
set.i.v eq
bf done
push.s "element "
conv.s.v
push.v self.elementID
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
push.v self.activeTracks[]
pop.v.v global.node
push.i 10
push.v global.node
pop.v.i stacktop.posx
push.i 20
push.v global.node
pop.v.i stacktop.posy
push.i 2
push.v global.node
pop.v.i stacktop.scalex
push.s "matrix "
conv.s.v
push.v global.node
push.v stacktop.matrix
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i -3
pop.v.i self.headPosition
push.s "head "
conv.s.v
push.v self.headPosition
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
push.i 0
conv.i.v
ret.v
