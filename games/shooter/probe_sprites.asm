; The run-time sprites as drawn: the ship and both enemy frames drawn into
; a clear surface, and the colours under known places of each printed.
;   var s = surface_create(64, 32)
push.i 32
conv.i.v
push.i 64
conv.i.v
call.i surface_create, 2
pop.v.v local.s
;   surface_set_target(s)
push.v local.s
call.i surface_set_target, 1
popz.v
;   draw_clear_alpha(c_black, 0)
push.i 0
conv.i.v
push.i 0          ; c_black
conv.i.v
call.i draw_clear_alpha, 2
popz.v
;   draw_sprite(global.spr_ship, 0, 12, 12)
push.i 12
conv.i.v
push.i 12
conv.i.v
push.i 0
conv.i.v
push.v global.spr_ship
call.i draw_sprite, 4
popz.v
;   draw_sprite(global.spr_enemy, 0, 32, 8)
push.i 8
conv.i.v
push.i 32
conv.i.v
push.i 0
conv.i.v
push.v global.spr_enemy
call.i draw_sprite, 4
popz.v
;   draw_sprite(global.spr_enemy, 1, 48, 8)
push.i 8
conv.i.v
push.i 48
conv.i.v
push.i 1
conv.i.v
push.v global.spr_enemy
call.i draw_sprite, 4
popz.v
;   surface_reset_target()
call.i surface_reset_target, 0
popz.v
;   show_debug_message("shooter: the ship as drawn: nose " + pixel(s, 22, 12) + ", hull " + pixel(s, 6, 12) + ", cockpit " + pixel(s, 14, 12) + ", wing " + pixel(s, 10, 6) + ", flame " + pixel(s, 1, 12) + ", beside it " + pixel(s, 22, 3))
push.s "shooter: the ship as drawn: nose "
conv.s.v
push.i 12
conv.i.v
push.i 22
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s ", hull "
conv.s.v
add.v.v
push.i 12
conv.i.v
push.i 6
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s ", cockpit "
conv.s.v
add.v.v
push.i 12
conv.i.v
push.i 14
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s ", wing "
conv.s.v
add.v.v
push.i 6
conv.i.v
push.i 10
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s ", flame "
conv.s.v
add.v.v
push.i 12
conv.i.v
push.i 1
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s ", beside it "
conv.s.v
add.v.v
push.i 3
conv.i.v
push.i 22
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
call.i show_debug_message, 1
popz.v
;   show_debug_message("shooter: the enemy as drawn: frame 0 " + pixel(s, 28, 12) + " with its eye " + pixel(s, 31, 6) + ", frame 1 " + pixel(s, 44, 12))
push.s "shooter: the enemy as drawn: frame 0 "
conv.s.v
push.i 12
conv.i.v
push.i 28
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s " with its eye "
conv.s.v
add.v.v
push.i 6
conv.i.v
push.i 31
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
push.s ", frame 1 "
conv.s.v
add.v.v
push.i 12
conv.i.v
push.i 44
conv.i.v
push.v local.s
call.i pixel, 3
add.v.v
call.i show_debug_message, 1
popz.v
;   surface_free(s)
push.v local.s
call.i surface_free, 1
popz.v
