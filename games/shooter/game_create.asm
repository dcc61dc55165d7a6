; The game's set-up: its speed and random seed, the run-time sprites (PNG
; files beside the data file), the particle burst, the explosions' emitters,
; both high-score tables as an earlier run left them, and the ship.
;   game_set_speed(global.speed, gamespeed_fps)
push.i 0          ; gamespeed_fps
conv.i.v
push.v global.speed
call.i game_set_speed, 2
popz.v
;   random_set_seed(147)
push.i 147
conv.i.v
call.i random_set_seed, 1
popz.v
;   global.frame = 0
push.i 0
pop.v.i global.frame
;   score = 0
push.i 0
pop.v.i builtin.score
;   lives = 5
push.i 5
pop.v.i builtin.lives
;   global.kills = 0
push.i 0
pop.v.i global.kills
;   global.bombs = 1
push.i 1
pop.v.i global.bombs
;   global.spawned = 0
push.i 0
pop.v.i global.spawned
;   global.gone = 0
push.i 0
pop.v.i global.gone
;   global.fired = 0
push.i 0
pop.v.i global.fired
;   global.shots_fired = 0
push.i 0
pop.v.i global.shots_fired
;   global.shots = []
call.i @@NewZSLArray@@, 0
pop.v.v global.shots
;   global.popups = []
call.i @@NewZSLArray@@, 0
pop.v.v global.popups
;   global.shake = 0
push.i 0
pop.v.i global.shake
;   global.cam_x = 0
push.i 0
pop.v.i global.cam_x
;   global.cam_y = 0
push.i 0
pop.v.i global.cam_y
;   global.over = false
push.i 0
pop.v.i global.over
;   global.first_kill = false
push.i 0
pop.v.i global.first_kill
;   global.spr_ship = sprite_add("ship.png", 1, false, false, 12, 12)
push.i 12
conv.i.v
push.i 12
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 1
conv.i.v
push.s "ship.png"
conv.s.v
call.i sprite_add, 6
pop.v.v global.spr_ship
;   global.spr_enemy = sprite_add("enemy.png", 2, false, false, 8, 8)
push.i 8
conv.i.v
push.i 8
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 2
conv.i.v
push.s "enemy.png"
conv.s.v
call.i sprite_add, 6
pop.v.v global.spr_enemy
;   show_debug_message("shooter: run-time sprites: ship " + string(sprite_get_width(global.spr_ship)) + "x" + string(sprite_get_height(global.spr_ship)) + ", enemy " + string(sprite_get_number(global.spr_enemy)) + " frames of " + string(sprite_get_width(global.spr_enemy)) + "x" + string(sprite_get_height(global.spr_enemy)))
push.s "shooter: run-time sprites: ship "
conv.s.v
push.v global.spr_ship
call.i sprite_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v global.spr_ship
call.i sprite_get_height, 1
call.i string, 1
add.v.v
push.s ", enemy "
conv.s.v
add.v.v
push.v global.spr_enemy
call.i sprite_get_number, 1
call.i string, 1
add.v.v
push.s " frames of "
conv.s.v
add.v.v
push.v global.spr_enemy
call.i sprite_get_width, 1
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v global.spr_enemy
call.i sprite_get_height, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
;   global.ps = part_system_create()
call.i part_system_create, 0
pop.v.v global.ps
;   part_system_depth(global.ps, -50)
push.i -50
conv.i.v
push.v global.ps
call.i part_system_depth, 2
popz.v
;   global.spark = part_type_create()
call.i part_type_create, 0
pop.v.v global.spark
;   part_type_shape(global.spark, pt_shape_square)
push.i 2          ; pt_shape_square
conv.i.v
push.v global.spark
call.i part_type_shape, 2
popz.v
;   part_type_size(global.spark, 0.06, 0.12, -0.002, 0)
push.i 0
conv.i.v
push.d -0.002
conv.d.v
push.d 0.12
conv.d.v
push.d 0.06
conv.d.v
push.v global.spark
call.i part_type_size, 5
popz.v
;   part_type_colour2(global.spark, c_yellow, c_red)
push.i 255          ; c_red
conv.i.v
push.i 65535          ; c_yellow
conv.i.v
push.v global.spark
call.i part_type_colour2, 3
popz.v
;   part_type_alpha2(global.spark, 1, 0)
push.i 0
conv.i.v
push.i 1
conv.i.v
push.v global.spark
call.i part_type_alpha2, 3
popz.v
;   part_type_speed(global.spark, 1, 3, -0.05, 0)
push.i 0
conv.i.v
push.d -0.05
conv.d.v
push.i 3
conv.i.v
push.i 1
conv.i.v
push.v global.spark
call.i part_type_speed, 5
popz.v
;   part_type_direction(global.spark, 0, 359, 0, 0)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 359
conv.i.v
push.i 0
conv.i.v
push.v global.spark
call.i part_type_direction, 5
popz.v
;   part_type_life(global.spark, 20, 40)
push.i 40
conv.i.v
push.i 20
conv.i.v
push.v global.spark
call.i part_type_life, 3
popz.v
;   audio_falloff_set_model(audio_falloff_linear_distance_clamped)
push.i 4          ; audio_falloff_linear_distance_clamped
conv.i.v
call.i audio_falloff_set_model, 1
popz.v
;   global.emitters = []
call.i @@NewZSLArray@@, 0
pop.v.v global.emitters
;   for (var i = 0; i < 4; i++)
push.i 0
pop.v.i local.i
for1:
push.v local.i
push.i 4
set.i.v lt
bf done3
;       var e = audio_emitter_create()
call.i audio_emitter_create, 0
pop.v.v local.e
;       audio_emitter_falloff(e, 120, 600, 1)
push.i 1
conv.i.v
push.i 600
conv.i.v
push.i 120
conv.i.v
push.v local.e
call.i audio_emitter_falloff, 4
popz.v
;       array_push(global.emitters, e)
push.v local.e
push.v global.emitters
call.i array_push, 2
popz.v
next2:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for1
done3:
;   global.next_emitter = 0
push.i 0
pop.v.i global.next_emitter
;   global.boom_frame = -1
push.i -1
pop.v.i global.boom_frame
;   hiscores_print("as loaded")
push.s "as loaded"
conv.s.v
call.i hiscores_print, 1
popz.v
;   global.table = scores_load()
call.i scores_load, 0
pop.v.v global.table
;   scores_print("as loaded")
push.s "as loaded"
conv.s.v
call.i scores_print, 1
popz.v
;   if (global.tables_only)
push.v global.tables_only
conv.v.b
bf else4
;       game_end()
call.i game_end, 0
popz.v
;       exit
exit.i
else4:
;   global.ship = instance_create_depth(room_width / 2, room_height / 2, -10, obj_ship)
push.i 1          ; obj_ship
conv.i.v
push.i -10
conv.i.v
push.v builtin.room_height
push.i 2
div.i.v
push.v builtin.room_width
push.i 2
div.i.v
call.i instance_create_depth, 4
pop.v.v global.ship
;   show_debug_message("shooter: start in a room of " + string(room_width) + "x" + string(room_height) + ", the ship at " + string(global.ship.x) + "," + string(global.ship.y))
push.s "shooter: start in a room of "
conv.s.v
push.v builtin.room_width
call.i string, 1
add.v.v
push.s "x"
conv.s.v
add.v.v
push.v builtin.room_height
call.i string, 1
add.v.v
push.s ", the ship at "
conv.s.v
add.v.v
push.v global.ship
push.v stacktop.x
call.i string, 1
add.v.v
push.s ","
conv.s.v
add.v.v
push.v global.ship
push.v stacktop.y
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
