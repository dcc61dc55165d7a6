; obj_clock's step, once a frame: counts frames; from frame global.warm on
; keeps each frame's interval (get_timer, microseconds) in global.gaps; after
; global.frames frames prints the mean interval and the 99th percentile
; (nearest rank) and ends the game.
;   var t = get_timer();
;   if (global.frame == global.warm) global.start = t;
;   if (global.frame > global.warm) global.gaps[global.frame - global.warm - 1] = t - global.last;
;   global.last = t; global.frame += 1;
;   if (global.frame > global.frames) { ...report...; game_end(); }
call.i get_timer, 0
pop.v.v local.t
push.v global.frame
push.v global.warm
set.v.v eq
bf not_start
push.l.v local.t
pop.v.v global.start
not_start:
push.v global.frame
push.v global.warm
set.v.v gt
bf not_timed
push.l.v local.t
push.v global.last
sub.v.v
push.v global.frame
push.v global.warm
sub.v.v
push.i 1
sub.i.v
conv.v.i
pop.v.v global.gaps[]
not_timed:
push.l.v local.t
pop.v.v global.last
push.v global.frame
push.i 1
add.i.v
pop.v.v global.frame
push.v global.frame
push.v global.frames
set.v.v gt
bf running
; var n = global.frames - global.warm
push.v global.frames
push.v global.warm
sub.v.v
pop.v.v local.n
; show_debug_message("frame_us " + string(floor((t - global.start) / n)))
push.s "frame_us "
conv.s.v
push.l.v local.t
push.v global.start
sub.v.v
push.l.v local.n
div.v.v
call.i floor, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; array_sort(global.gaps, true); show_debug_message("p99_us " + string(global.gaps[ceil(n * 0.99) - 1]))
push.i 1
conv.i.v
push.v global.gaps
call.i array_sort, 2
popz.v
push.s "p99_us "
conv.s.v
push.l.v local.n
push.d 0.99
mul.d.v
call.i ceil, 1
push.i 1
sub.i.v
conv.v.i
push.v global.gaps[]
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
running:
