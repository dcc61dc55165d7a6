; The hot loops of game code, each checked by its result.
; fields(1000)
push.s "fields(1000): "
conv.s.v
push.i 1000
conv.i.v
call.i fields, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; strings(20)
push.s "strings(20): "
conv.s.v
push.i 20
conv.i.v
call.i strings, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; arrays(1000, made)
push.s "arrays(1000, made): "
conv.s.v
push.i 0
conv.i.v
push.i 1000
conv.i.v
call.i arrays, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; arrays(1000, grown)
push.s "arrays(1000, grown): "
conv.s.v
push.i 1
conv.i.v
push.i 1000
conv.i.v
call.i arrays, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; layouts(10)
push.s "layouts(10): "
conv.s.v
push.i 10
conv.i.v
call.i layouts, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; shared()
push.s "shared(): "
conv.s.v
call.i shared, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
