; Names with letters beyond ASCII enter the table; each is as wide as its
; letters (9 pixels each in the default font): none is left out.
push.i 50
conv.i.v
push.s "Ünïcode"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 40
conv.i.v
push.s "Ærøskøbing"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 30
conv.i.v
push.s "Łódź €5"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 1
conv.i.v
call.i highscore_name, 1
push.s " is "
conv.s.v
add.v.v
push.i 1
conv.i.v
call.i highscore_name, 1
call.i string_width, 1
call.i string, 1
add.v.v
push.s " pixels wide"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
push.i 2
conv.i.v
call.i highscore_name, 1
push.s " is "
conv.s.v
add.v.v
push.i 2
conv.i.v
call.i highscore_name, 1
call.i string_width, 1
call.i string, 1
add.v.v
push.s " pixels wide"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
push.i 3
conv.i.v
call.i highscore_name, 1
push.s " is "
conv.s.v
add.v.v
push.i 3
conv.i.v
call.i highscore_name, 1
call.i string_width, 1
call.i string, 1
add.v.v
push.s " pixels wide"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i self.frames
