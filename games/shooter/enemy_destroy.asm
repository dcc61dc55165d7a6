;   global.gone += 1
push.v global.gone
push.i 1
add.i.v
pop.v.v global.gone
