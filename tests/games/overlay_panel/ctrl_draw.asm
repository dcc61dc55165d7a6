; Two texts a frame: each is a "Text" section of the frame's bars.
push.s "one"
conv.s.v
push.i 60
conv.i.v
push.i 40
conv.i.v
call.i draw_text, 3
popz.v
push.s "two"
conv.s.v
push.i 80
conv.i.v
push.i 120
conv.i.v
call.i draw_text, 3
popz.v
