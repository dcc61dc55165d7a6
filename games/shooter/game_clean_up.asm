; The controller's clean-up: what the game made at run time goes (the
; sprites, the particles, the emitters), and it says whether each went.
;   var sprites = sprite_delete(global.spr_ship) && sprite_delete(global.spr_enemy) && !sprite_exists(global.spr_ship)
push.v global.spr_ship
call.i sprite_delete, 1
conv.v.b
bf no1
push.v global.spr_enemy
call.i sprite_delete, 1
conv.v.b
bf no1
push.v global.spr_ship
call.i sprite_exists, 1
conv.v.b
bt no1
push.i 1
conv.i.b
b yes2
no1:
push.i 0
conv.i.b
yes2:
pop.v.b local.sprites
;   part_type_destroy(global.spark)
push.v global.spark
call.i part_type_destroy, 1
popz.v
;   part_system_destroy(global.ps)
push.v global.ps
call.i part_system_destroy, 1
popz.v
;   var freed = 0
push.i 0
pop.v.i local.freed
;   for (var i = 0; i < array_length(global.emitters); i++)
push.i 0
pop.v.i local.i
for3:
push.v local.i
push.v global.emitters
call.i array_length, 1
set.v.v lt
bf done5
;       audio_emitter_free(global.emitters[i])
push.v local.i
conv.v.i
push.v global.emitters[]
call.i audio_emitter_free, 1
popz.v
;       if (!audio_emitter_exists(global.emitters[i]))
push.v local.i
conv.v.i
push.v global.emitters[]
call.i audio_emitter_exists, 1
conv.v.b
bt else6
;           freed += 1
push.v local.freed
push.i 1
add.i.v
pop.v.v local.freed
else6:
next4:
push.v local.i
push.i 1
add.i.v
pop.v.v local.i
b for3
done5:
;   show_debug_message("shooter: cleaned up: run-time sprites deleted " + string(sprites) + ", particle system gone " + string(!part_system_exists(global.ps)) + ", emitters freed " + string(freed))
push.s "shooter: cleaned up: run-time sprites deleted "
conv.s.v
push.v local.sprites
call.i string, 1
add.v.v
push.s ", particle system gone "
conv.s.v
add.v.v
push.v global.ps
call.i part_system_exists, 1
conv.v.b
not.b
conv.b.v
call.i string, 1
add.v.v
push.s ", emitters freed "
conv.s.v
add.v.v
push.v local.freed
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
